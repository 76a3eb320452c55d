// quorvel-trace: the tracing build's entry point.
#include "program.h"

int main(int argc, char** argv) {
    Init(argc, argv);
    return 0;
}
