// The GLU half of the recorder: its calls go into the recording GL library's record, so one
// sequence shows GL and GLU calls in the order they were made.
#include "RecordingGL.h"

extern "C" {
CALLED_GLU_ENTRIES(RECORDING_FUNCTION)
}
