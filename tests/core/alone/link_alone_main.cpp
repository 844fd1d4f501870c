// The program that links one layer (of core/, or platform/ui) whole with
// only the layers below it: the build fails when the layer refers to
// anything above itself.
int main() { return 0; }
