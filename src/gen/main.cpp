// tarven-gen: sets the generator's two outputs and leaves them running.
#include <iostream>
#include <string>
#include <vector>

#include "gen/GenMain.h"

int main(int argc, char** argv)
{
    return Vo::Gen::GenMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
