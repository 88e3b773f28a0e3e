// The library entry point on Windows: the module has nothing to set up or tear down, so
// it reports success for every notification. Declared by hand so that the module needs
// no system header beside Orbitersdk.h.
#if defined(_WIN32)
extern "C" int __stdcall DllMain(void *instance, unsigned long reason, void *reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return 1;
}
#endif
