// Torello: command line, then the engine runs the Entry scene.
int main() { return 0; }
