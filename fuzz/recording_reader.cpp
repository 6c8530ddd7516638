// libFuzzer target: arbitrary bytes read as an input recording. What the
// reader accepts must be a recording the game could have made (frames never
// go back and stay under a day, the end after the last input, a key held
// only once at a time), and must survive a round trip: written, read back
// and written again, the same inputs and seeds, the same frame count and
// the same text. What it refuses must leave the recording empty and say which line is
// wrong in a short message that is safe to print (no control characters).
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/InputRecording.h>

#include "FuzzReport.h"

namespace {

[[noreturn]] void fault(const std::string& what, const std::string& detail) {
    qvfuzz::fault("recording reader", what, detail);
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

// Longer than any message about one line, quoted pieces and all.
constexpr std::size_t MOST_MESSAGE = 512;

// "line N: why", N counted from 1, short and printable.
void checkRefusal(const qv::InputRecording& recording, const std::string& error) {
    if (!recording.inputs().empty() || recording.frameCount() != 0 || recording.cutShort()) {
        fault("a refused recording is not left empty", error);
    }
    if (error.size() > MOST_MESSAGE) fault("a refusal " + std::to_string(error.size()) + " characters long", error);
    for (const char c : error) {
        if (c < 0x20 || c > 0x7e) fault("a refusal that prints a control character or more than ASCII", error);
    }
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
    if (recording.frameCount() > qv::InputRecording::MAX_FRAMES) {
        fault("accepted a recording longer than a day", "end " + std::to_string(recording.frameCount()));
    }
    if (recording.cutShort() && recording.frameCount() != (inputs.empty() ? 0 : last + 1)) {
        fault("a recording cut short does not last to the frame after its last input",
              "end " + std::to_string(recording.frameCount()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qv::InputRecording recording;
    std::string error;
    if (!readText(recording, bytes, error)) {
        checkRefusal(recording, error);
        return 0;
    }
    checkPlayable(recording);

    const std::string written = writtenText(recording);
    qv::InputRecording again;
    if (!readText(again, written, error)) fault("refused what it wrote (" + error + ")", written);
    if (again.cutShort()) fault("what it wrote reads as cut short", written);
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
    if (again.startSeed() != recording.startSeed() || !(again.seeds() == recording.seeds())) {
        fault("other seeds read back", written);
    }
    const std::string rewritten = writtenText(again);
    if (rewritten != written) fault("written differently the second time", rewritten);
    return 0;
}
