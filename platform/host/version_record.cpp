// The program's version record: "KOLVANE <version>" in a section of its own,
// so that `strings kolvane` and `readelf -p .kolvane.version kolvane` show
// which release a binary is. The version comes from the build (the project's
// one version number). Nothing calls this; the executable's link keeps it
// (see shell/CMakeLists.txt).
#ifndef KOLVANE_VERSION
#error "KOLVANE_VERSION must be set by the build"
#endif

extern "C" {
[[gnu::used, gnu::section(".kolvane.version")]] extern const char kolvane_version_record[] =
    "KOLVANE " KOLVANE_VERSION;
}
