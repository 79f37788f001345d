// The page's record (Module.recordCalls, set by the page's test): every call the program makes
// through the entries it calls, as the native tests' recording GL keeps it, so that the page's
// stream can be set beside the native program's. The page reads it through the exports below,
// the layout of a call included.
#include "WebRecorder.h"

#include "CalledEntries.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

// clang-format off
EM_JS(int, PageRecordsCalls, (), { return Module.recordCalls ? 1 : 0; });
// clang-format on

// Some 14 MB, which a page that does not record never takes.
static GlCall* Record;
static int RecordCount;

void StartRecordingIfAsked()
{
    if (PageRecordsCalls() && !Record)
        Record = static_cast<GlCall*>(std::calloc(RecordedCallCapacity, sizeof(GlCall)));
}

extern "C" EMSCRIPTEN_KEEPALIVE const GlCall* PageRecord()
{
    return Record;
}

extern "C" EMSCRIPTEN_KEEPALIVE int PageRecordCount()
{
    return RecordCount;
}

// A call's bytes, where its arguments start in them and how many there are: the reader's
// layout of the record, and of the native program's file of the same calls.
extern "C" EMSCRIPTEN_KEEPALIVE int PageCallSize()
{
    return sizeof(GlCall);
}

extern "C" EMSCRIPTEN_KEEPALIVE int PageCallArgumentsAt()
{
    return offsetof(GlCall, args);
}

extern "C" EMSCRIPTEN_KEEPALIVE int PageCallArguments()
{
    return sizeof GlCall::args / sizeof GlCall::args[0];
}

// Each entry the program calls, recorded and passed on.
#define RECORDING_ENTRY(slot, params, args, a, b, c, d)   \
    static void(APIENTRY * Forward_##slot) params;        \
    static void APIENTRY Record_##slot params             \
    {                                                     \
        KeepCall(Record, RecordCount, #slot, a, b, c, d); \
        Forward_##slot args;                              \
    }
CALLED_GL_ENTRIES(RECORDING_ENTRY)
CALLED_GLU_ENTRIES(RECORDING_ENTRY)
#undef RECORDING_ENTRY

GlProc RecordedEntry(const char* name, GlProc entry)
{
    if (!Record || !entry)
        return entry;
#define WRAP_ENTRY(slot, params, args, a, b, c, d)                          \
    if (std::strcmp(name, #slot) == 0) {                                    \
        Forward_##slot = reinterpret_cast<decltype(Forward_##slot)>(entry); \
        return reinterpret_cast<GlProc>(Record_##slot);                     \
    }
    CALLED_GL_ENTRIES(WRAP_ENTRY)
    CALLED_GLU_ENTRIES(WRAP_ENTRY)
#undef WRAP_ENTRY
    return entry;
}
