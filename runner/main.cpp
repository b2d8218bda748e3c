// Process entry of the runner.
#include "runner/Process/ProcessEntry.h"

int main(int argc, char** argv)
{
    return Runner_Main(argc, argv);
}
