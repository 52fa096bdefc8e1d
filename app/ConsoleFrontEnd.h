#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// A small command-line front end until the main window exists: connects to the simulated
// gateway, probes the bus, and prints the occupied channels and the function names.
class ConsoleFrontEnd {
public:
    ConsoleFrontEnd(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Gives the process exit status.
    int run(const std::vector<std::string>& arguments);

private:
    std::ostream& out_;
    std::ostream& err_;
};
