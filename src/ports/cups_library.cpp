/*
 * Fills a CupsLibrary with function pointers looked up by name in a library opened at run time.
 * The table is all or nothing: one missing name discards it, so callers may call through its
 * pointers without testing them for null.
 */
#ifdef ZORIX_HAVE_CUPS

#include "ports/cups_library.h"

#include <dlfcn.h>

namespace zorix {

namespace {

// Sets `function` to the library's function `name`; false when the library has none.
template <typename Function> bool find(void* library, const char* name, Function& function) {
    // Nothing checks the name against the pointer's type, so a name paired with the wrong field in
    // the list below would still compile and then call the wrong function.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

std::optional<CupsLibrary> load_cups_library(std::string& why, const char* file) {
    // RTLD_NOW makes unresolved functions fail here and not in the middle of a job; RTLD_LOCAL
    // keeps the library's symbols from resolving references in objects loaded later.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = std::string("libcups is not installed (") + (error ? error : file) + ")";
        return std::nullopt;
    }
    CupsLibrary cups{};
    const char* missing = nullptr;
    const auto need = [&](const char* name, auto& function) {
        // After the first miss the rest are skipped, so `why` names the earliest in this order:
        // with httpConnect2 and ippGetBoolean both absent, it names httpConnect2.
        if (!missing && !find(library, name, function)) missing = name;
    };
    need("cupsCancelJob2", cups.cupsCancelJob2);
    need("cupsDoRequest", cups.cupsDoRequest);
    need("cupsEncryption", cups.cupsEncryption);
    need("cupsFinishDocument", cups.cupsFinishDocument);
    need("cupsLastError", cups.cupsLastError);
    need("cupsLastErrorString", cups.cupsLastErrorString);
    need("cupsServer", cups.cupsServer);
    need("cupsSetPasswordCB2", cups.cupsSetPasswordCB2);
    need("cupsStartDocument", cups.cupsStartDocument);
    need("cupsUser", cups.cupsUser);
    need("cupsWriteRequestData", cups.cupsWriteRequestData);
    need("httpAssembleURIf", cups.httpAssembleURIf);
    need("httpClose", cups.httpClose);
    need("httpConnect2", cups.httpConnect2);
    need("httpSetTimeout", cups.httpSetTimeout);
    need("ippAddString", cups.ippAddString);
    need("ippDelete", cups.ippDelete);
    need("ippFindAttribute", cups.ippFindAttribute);
    need("ippGetBoolean", cups.ippGetBoolean);
    need("ippGetInteger", cups.ippGetInteger);
    need("ippNewRequest", cups.ippNewRequest);
    need("ippPort", cups.ippPort);
    if (missing) {
        why = std::string("libcups is too old (") + file + " has no " + missing + ")";
        // The table is dropped here too, so no pointer into the closed library gets out.
        dlclose(library);
        return std::nullopt;
    }
    return cups;
}

} // namespace zorix

#endif // ZORIX_HAVE_CUPS
