// The file the shared precompiled headers of the test programs are made with.
