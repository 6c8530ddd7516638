#ifndef QV_TEST_RECORDING_OBJECT_H
#define QV_TEST_RECORDING_OBJECT_H

#include <functional>
#include <string>
#include <vector>

#include <quorvane/Object.h>

namespace qvtest {

// An object that remembers every event it is given, and can run a test's
// action from inside its handler.
class RecordingObject : public qv::Object {
public:
    explicit RecordingObject(int answer = 0);
    ~RecordingObject() override;

    int handleEvent(const qv::Event& event) override;

    std::vector<std::string> types;  // type of each event, in order
    std::vector<qv::Object*> collidedWith;  // the other party of each collision
    std::function<void(const qv::Event&)> onEvent;
    // Set to true by the destructor, when given.
    bool* destroyed = nullptr;

    int count(const std::string& type) const;

private:
    int answer;
};

// A recording object in the world that runs the action on each event of
// that type.
RecordingObject* listenFor(const std::string& type, std::function<void(const qv::Event&)> action);

}  // namespace qvtest

#endif
