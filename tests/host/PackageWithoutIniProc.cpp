// A shared library that looks like the package but lacks its way in, IniProc.
extern "C" {
void Initialize() {}
void Finalize() {}
}
