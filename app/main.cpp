#include <iostream>
#include <string>
#include <vector>

#include "app/ConsoleFrontEnd.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return ConsoleFrontEnd(std::cout, std::cerr).run(arguments);
}
