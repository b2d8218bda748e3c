// Process entry of the runner. The start-up sequence grows here as the
// runner's subsystems arrive.
#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("Brawlmark Plus runner\n");
    return 0;
}
