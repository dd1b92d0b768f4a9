// Keeps a library valid while a folder of it is still empty.
