// Barcode reader simulator: sends codes over a pseudo-terminal.
#include "tools/SimIo.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The defaults named here are set at the top of main(); change both together.
const char* const kAjuda =
    "Usage: desossa-reader-sim [--link PATH] [--start STR] [--stop STR] [--delay MS] [CODE...]\n"
    "Creates a pseudo-terminal (its slave path is printed) and sends each CODE given, then\n"
    "each line of standard input, as one reading: start string + code + stop string.\n"
    "\n"
    "  --link PATH   also make PATH a symbolic link to the slave\n"
    "  --start STR   start string (default empty); escapes \\r \\n \\t \\\\ \\xHH\n"
    "  --stop STR    stop string (default \\r\\n)\n"
    "  --delay MS    wait before sending the codes of the command line (default 2000)\n"
    "  --help        this text\n"
    "\n"
    "An empty line ends the simulator; at the end of input it keeps the port open until stopped.\n";

} // namespace

// Codes and options may come in any order, because the codes are collected first and sent once the
// terminal is open.
int main(int argc, char** argv)
{
    std::string link;
    std::string inicio;
    std::string fim = "\r\n";
    // A --delay value that is not a number becomes 0 through atoi(), which means no wait.
    int espera = 2000;
    std::vector<std::string> codigos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference, so reading a value also moves the loop past it.
        auto valor = [&] { return valorOpcao(i, argc, argv); };
        if (a == "--help" || a == "-h") {
            std::cout << kAjuda;
            return 0;
        } else if (a == "--link")
            link = valor();
        else if (a == "--start")
            inicio = desescapar(valor());
        else if (a == "--stop")
            fim = desescapar(valor());
        else if (a == "--delay")
            espera = std::atoi(valor().c_str());
        else if (a.rfind("--", 0) == 0) {
            // Only a leading "--" marks an unknown option; "-5" is sent as a code.
            std::cerr << "unknown option " << a << "\n" << kAjuda;
            return 2;
        } else
            codigos.push_back(a);
    }
    // Lives until main() returns; its destructor then closes the terminal and removes the link.
    SimCanal canal;
    const std::string slave = canal.abrirPty(link);
    if (slave.empty()) {
        std::perror("pseudo-terminal");
        return 1;
    }
    // endl flushes, so a script reading this through a pipe gets the path before the wait begins.
    std::cout << "pty " << slave << (link.empty() ? "" : " (" + link + ")") << std::endl;
    // With no codes given there is no wait, and standard input is served at once.
    if (!codigos.empty()) {
        // Time for the station to open the port.
        std::this_thread::sleep_for(std::chrono::milliseconds(espera));
        // With the default strings, code 789 goes out as 789, carriage return, line feed.
        for (const std::string& c : codigos)
            canal.enviar(inicio + c + fim);
    }
    std::string linha;
    // getline() strips the line feed, so the stop string is the only ending sent.
    while (std::getline(std::cin, linha)) {
        if (linha.empty())
            return 0;
        canal.enviar(inicio + linha + fim);
    }
    // End of input: keep the port open until stopped.
    for (;;)
        ::pause();
}
