// LeakSanitizer suppressions of the window tests, read by the sanitizer runtime at exit (the
// function is unused in builds without sanitizers). SDL's D-Bus connection keeps what libdbus
// allocates until the process ends. Mesa is kept loaded by the window fixture, so what it keeps
// for the life of the process stays reachable and needs no entry.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
