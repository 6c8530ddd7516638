// libFuzzer target: arbitrary bytes read as an input recording. What the
// reader accepts must be a recording the game could have made (frames never
// go back, the end after the last input, a key held only once at a time),
// and must survive a round trip: written, read back and written again, the
// same inputs, the same frame count and the same text. What it refuses must
// say which line is wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/InputRecording.h>

namespace {

// Long texts are shown by their start and length.
std::string shown(const std::string& text) {
    return text.size() <= 300 ? "'" + text + "'"
                              : "'" + text.substr(0, 300) + "'... (" + std::to_string(text.size()) + " characters)";
}

[[noreturn]] void fault(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "recording reader: %s\n  %s\n", what.c_str(), shown(detail).c_str());
    std::abort();
}

bool readText(qv::InputRecording& recording, const std::string& text, std::string& error) {
    std::istringstream in(text);
    return recording.read(in, error);
}

std::string writtenText(const qv::InputRecording& recording) {
    std::ostringstream out;
    recording.write(out);
    return out.str();
}

// "line N: why", N counted from 1.
void checkRefusal(const std::string& error) {
    const std::string prefix = "line ";
    std::size_t at = prefix.size();
    while (at < error.size() && error[at] >= '0' && error[at] <= '9') ++at;
    if (error.compare(0, prefix.size(), prefix) != 0 || at == prefix.size() || error[prefix.size()] == '0' ||
        error.compare(at, 2, ": ") != 0 || error.size() == at + 2) {
        fault("a refusal that names no line", error);
    }
}

void checkPlayable(const qv::InputRecording& recording) {
    const std::vector<qv::RecordedInput>& inputs = recording.inputs();
    std::set<int> held;
    int last = 0;
    for (const qv::RecordedInput& input : inputs) {
        const std::string line = qv::InputRecording::lineFor(input);
        if (input.frame < last) fault("accepted a frame that goes back", line);
        last = input.frame;
        const int key = static_cast<int>(input.key);
        if (input.action == qv::RecordedInput::Action::Held && !held.insert(key).second) {
            fault("accepted a key held twice", line);
        }
        if (input.action == qv::RecordedInput::Action::NotHeld && held.erase(key) == 0) {
            fault("accepted a key let go that was not held", line);
        }
    }
    if (recording.frameCount() < 0 || (!inputs.empty() && recording.frameCount() <= last)) {
        fault("accepted an end before the last input", "end " + std::to_string(recording.frameCount()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qv::InputRecording recording;
    std::string error;
    if (!readText(recording, bytes, error)) {
        checkRefusal(error);
        return 0;
    }
    checkPlayable(recording);

    const std::string written = writtenText(recording);
    qv::InputRecording again;
    if (!readText(again, written, error)) fault("refused what it wrote (" + error + ")", written);
    if (again.frameCount() != recording.frameCount()) fault("another frame count read back", written);
    if (again.inputs().size() != recording.inputs().size()) fault("another number of inputs read back", written);
    for (std::size_t i = 0; i < again.inputs().size(); ++i) {
        const qv::RecordedInput& first = recording.inputs()[i];
        const qv::RecordedInput& second = again.inputs()[i];
        if (!(first == second) || first.key != second.key) {
            fault("input " + std::to_string(i) + " read back as " + qv::InputRecording::lineFor(second),
                  qv::InputRecording::lineFor(first));
        }
    }
    const std::string rewritten = writtenText(again);
    if (rewritten != written) fault("written differently the second time", rewritten);
    return 0;
}
