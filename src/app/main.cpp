#include <cstdio>

int main() {
    std::fprintf(stderr, "splashpark: the game cannot run yet\n");
    return 2;
}
