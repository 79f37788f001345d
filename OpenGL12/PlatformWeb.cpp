// The binding's seam in a web page. The browser's GL is no file: the "GL library" is the page's
// own GL, written onto WebGL (WebGl.cpp), and the "GLU library" its gluPerspective. When the page
// records the program's calls (WebRecorder.cpp), each entry is handed out wrapped in its recorder.
#include "Platform.h"
#include "WebGl.h"
#include "WebRecorder.h"

#include <cstring>

const char* const DefaultGlLibraryName = "the browser's WebGL";
const char* const DefaultGluLibraryName = "the browser's GLU";

// The two "libraries" are the page's GL and its GLU; any other name is no library in a page.
static int GlHalf, GluHalf;
static const char* LoaderError = "";

LibraryHandle OpenSharedLibrary(const char* fileName)
{
    if (std::strcmp(fileName, DefaultGlLibraryName) == 0) {
        StartRecordingIfAsked();
        return &GlHalf;
    }
    if (std::strcmp(fileName, DefaultGluLibraryName) == 0)
        return &GluHalf;
    LoaderError = "a web page loads no library but the browser's GL";
    return nullptr;
}

void CloseSharedLibrary(LibraryHandle)
{}

const char* LastLibraryError()
{
    return LoaderError;
}

// WebAssembly has no floating-point traps: every exception is masked, rounding is to nearest.
void MaskFloatingPointExceptions()
{}

GlProc FindEntryPoint(LibraryHandle library, const char* name)
{
    return RecordedEntry(name, WebGlEntry(library == &GluHalf, name));
}
