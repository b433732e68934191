// The hand's state file: whatever a file holds, the reader takes a whole,
// consistent hand or nothing, and what it takes writes back to itself.
#include "model/hand/cardtracker.h"
#include "model/hand/handstate.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<HandState> state = HandStateFromJson(bytes);
    if (!state)
        return 0;
    FUZZ_CHECK(HandStateFromJson(HandStateToJson(*state)) == state);
    // A tracker takes it and tells the same state back.
    CardTracker cards;
    RestoreHandState(cards, *state);
    const HandState back = CurrentHandState(cards, state->closedNormally);
    FUZZ_CHECK(back.deck == state->deck && back.hand == state->hand);
    FUZZ_CHECK(back.cleared.size() == state->cleared.size() && back.marked.size() == state->marked.size());
    return 0;
}
