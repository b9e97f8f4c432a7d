// Entry point of ovls; the request loop is filled in by the server layer.
int main() { return 0; }
