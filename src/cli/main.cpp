// tarven-measure: the frequency-response measurement without windows.
#include <iostream>
#include <string>
#include <vector>

#include "cli/MeasureMain.h"

int main(int argc, char** argv)
{
    return Vo::Cli::MeasureMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, std::cin);
}
