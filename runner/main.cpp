// Process entry of the runner.
#include "runner/Win32/ForgeloomM/ProcessEntry.h"

int main(int argc, char** argv)
{
    return Runner_Main(argc, argv);
}
