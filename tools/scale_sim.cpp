// Scale simulator: sends weight frames over a pseudo-terminal or TCP.
#include "tools/SimIo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Goes to standard output with exit code 0 for --help, and to standard error with exit code 2 for
// a bad command line. The defaults quoted here are repeated by hand from the initial values in
// Estado and main, so change both together.
const char* const kAjuda =
    "Usage: desossa-scale-sim (--pty [--link PATH] | --tcp PORT) [options]\n"
    "Sends scale frames continuously (or one per request) to the station.\n"
    "\n"
    "  --pty              create a pseudo-terminal; its slave path is printed\n"
    "  --link PATH        also make PATH a symbolic link to the slave\n"
    "  --tcp PORT         listen on 127.0.0.1:PORT and send to every client\n"
    "  --format F         frame format (default generic):\n"
    "       generic   STX, weight in 7 columns (\" 12.345\"), 'E' stable / 'M' motion, CR LF\n"
    "                 (start 2, end 10, weight at 2 length 7, stability at 9, 3 decimals)\n"
    "       toledo    STX, status A, status B ('0' stable, '8' motion), status C,\n"
    "                 6 digits weight, 6 digits tare (implied decimals), CR\n"
    "       lider     STX, weight with decimal comma in 8 columns, 'E' stable / 'O' motion, ETX\n"
    "       digitron  'E' stable / 'I' motion, space, weight in 7 columns, CR (no start character)\n"
    "       stgs      \"ST,GS,+  12.345kg\" CR LF; \"US\" in motion, \"NT\" and the net weight with a tare\n"
    "       sline     \"S S     12.345 kg\" CR LF; \"S D\" in motion\n"
    "  --weight KG        gross weight (default 0)\n"
    "  --tare KG          tare weight (default 0)\n"
    "  --motion           start in motion (unstable)\n"
    "  --decimals N       decimals written (default 3)\n"
    "  --interval MS      time between frames (default 200)\n"
    "  --on-request CODE  send one frame only when the byte CODE (decimal) arrives\n"
    "  --demo-boxes SECS  put a box on the scale every SECS seconds: empty scale, the weight rises\n"
    "                     in motion, rests stable, the box is taken off; the next box weighs\n"
    "                     differently (needs at least 10 frames a cycle)\n"
    "  --help             this text\n"
    "\n"
    "Standard input, one command a line: \"w KG\" weight, \"t KG\" tare, \"m 1\" / \"m 0\" motion,\n"
    "\"f FORMAT\" format, \"s\" send a frame now, \"q\" quit. A typed weight or motion ends the demo\n"
    "boxes. At the end of standard input the frames go on until the simulator is stopped.\n";

// The one state that every frame is built from. Options, typed commands and the demo cycle write
// it, and quadro only reads it. The weight is gross; the net weight is never stored but worked out
// per frame.
struct Estado {
    std::string formato = "generic";
    double peso = 0.0;
    double tara = 0.0;
    bool movimento = false;
    int decimais = 3;
};

// Demo boxes: a cycle of frames (scale empty, a box put on while the weight rises in motion,
// the box resting with a stable weight, taken off) repeated with the next box weight. Counted
// in frames, so a busy machine delays the cycle but never skips a phase.
struct Caixas {
    int quadrosCiclo = 0; // 0: off
    int quadro = 0;       // position in the cycle
    std::size_t caixa = 0;
};

const double kPesosCaixas[] = {18.420, 22.150, 25.735, 20.080, 23.640, 19.365};

// Sets the weight and motion of the next frame of the cycle.
void proximoQuadro(Caixas& c, Estado& e)
{
    const int vazio = c.quadrosCiclo / 5, subida = c.quadrosCiclo / 5, estavel = c.quadrosCiclo / 2;
    const int descida = c.quadrosCiclo - vazio - subida - estavel;
    const double caixa = kPesosCaixas[c.caixa % std::size(kPesosCaixas)];
    const int q = c.quadro;
    if (q < vazio) {
        e.peso = 0.0;
        e.movimento = false;
    } else if (q < vazio + subida) {
        // Dividing by one more than the phase length keeps both ends out of the ramp: it never
        // repeats the empty or the full weight. In a 25-frame cycle the 18.420 box rises from
        // 3.070 at frame 5 to 15.350 at frame 9.
        e.peso = caixa * (q - vazio + 1) / (subida + 1);
        e.movimento = true;
    } else if (q < vazio + subida + estavel) {
        e.peso = caixa;
        e.movimento = false;
    } else {
        // Same ramp downwards: for that box, frames 22 to 24 give 13.815, 9.210 and 4.605, and the
        // next cycle starts at zero.
        e.peso = caixa * (c.quadrosCiclo - q) / (descida + 1);
        e.movimento = true;
    }
    if (++c.quadro == c.quadrosCiclo) {
        c.quadro = 0;
        // Grows without being reset; the modulo above brings the seventh box back to the first
        // weight.
        ++c.caixa;
    }
}

// Set by SIGTERM, SIGINT and SIGHUP: the simulator returns, removing its link.
volatile std::sig_atomic_t g_parar = 0;

void pedirParada(int)
{
    g_parar = 1;
}

// The format must take width, then decimals, then the value, as "%*.*f" does. The width is a
// minimum: 12.345 in 7 columns gets one leading space, while 1000.000 takes 8 and moves every
// later column.
std::string fmt(const char* f, double v, int decimais, int largura)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, largura, decimais, v);
    return buf;
}

// Weight as an integer without its decimal point: 12.345 with 3 decimals gives 12345. Rounding
// matters because the binary product may fall just below the whole number. The sign is dropped.
long long implicito(double v, int decimais)
{
    return std::llround(std::fabs(v) * std::pow(10.0, decimais));
}

// Builds one complete frame, start and end characters included, without changing the state. Only
// "stgs" sends the net weight; the others send the gross weight, and "toledo" adds the tare as a
// field of its own. A name matching no branch gets the generic layout.
std::string quadro(const Estado& e)
{
    const double liquido = e.peso - e.tara;
    if (e.formato == "toledo") {
        char buf[64];
        // The remainder keeps each field at six digits, so the frame length stays fixed; 12.345 is
        // sent as 012345.
        std::snprintf(buf, sizeof buf, "\x02 %c %06lld%06lld\r", e.movimento ? '8' : '0',
                      implicito(e.peso, e.decimais) % 1000000, implicito(e.tara, e.decimais) % 1000000);
        return buf;
    }
    if (e.formato == "lider") {
        std::string p = fmt("%*.*f", e.peso, e.decimais, 8);
        for (char& c : p)
            if (c == '.')
                c = ',';
        return "\x02" + p + (e.movimento ? "O" : "E") + "\x03";
    }
    if (e.formato == "digitron")
        return std::string(e.movimento ? "I" : "E") + " " + fmt("%*.*f", e.peso, e.decimais, 7) + "\r";
    if (e.formato == "stgs") {
        const bool net = e.tara != 0.0;
        const double v = net ? liquido : e.peso;
        // The sign has its own column, so the number is formatted without it. Gross 0 with tare 2
        // gives "ST,NT,-   2.000kg".
        return std::string(e.movimento ? "US," : "ST,") + (net ? "NT," : "GS,") + (v < 0 ? "-" : "+") +
               fmt("%*.*f", std::fabs(v), e.decimais, 8) + "kg\r\n";
    }
    if (e.formato == "sline")
        return std::string(e.movimento ? "S D " : "S S ") + fmt("%*.*f", e.peso, e.decimais, 10) + " kg\r\n";
    return "\x02" + fmt("%*.*f", e.peso, e.decimais, 7) + (e.movimento ? "M" : "E") + "\r\n";
}

// Keep this list in step with the branches of quadro: a name missing here is refused both as an
// option and as a typed command.
bool formatoValido(const std::string& f)
{
    for (const char* v : {"generic", "toledo", "lider", "digitron", "stgs", "sline"})
        if (f == v)
            return true;
    return false;
}

} // namespace

// Parses the options, opens one channel, then runs a single-threaded loop that sends frames, waits
// on the channel and obeys typed commands. Exit codes are 2 for bad usage, 1 when the channel
// cannot be opened and 0 for a normal stop.
int main(int argc, char** argv)
{
    Estado e;
    bool pty = false;
    std::string link;
    int tcp = 0;
    int intervalo = 200;
    int pedido = -1;
    double segundosCaixa = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valor = [&] { return valorOpcao(i, argc, argv); };
        if (a == "--help" || a == "-h") {
            std::cout << kAjuda;
            return 0;
        } else if (a == "--pty")
            pty = true;
        else if (a == "--link")
            link = valor();
        else if (a == "--tcp")
            tcp = std::atoi(valor().c_str());
        else if (a == "--format")
            e.formato = valor();
        else if (a == "--weight")
            e.peso = std::atof(valor().c_str());
        else if (a == "--tare")
            e.tara = std::atof(valor().c_str());
        else if (a == "--motion")
            e.movimento = true;
        else if (a == "--decimals")
            e.decimais = std::atoi(valor().c_str());
        else if (a == "--interval")
            intervalo = std::atoi(valor().c_str());
        else if (a == "--on-request")
            pedido = std::atoi(valor().c_str());
        else if (a == "--demo-boxes")
            segundosCaixa = std::atof(valor().c_str());
        else {
            std::cerr << "unknown option " << a << "\n" << kAjuda;
            return 2;
        }
    }
    // Exactly one transport must be chosen: the comparison is true when both or neither are given.
    // A port that is not a number reads as 0 and counts as not given.
    if (!formatoValido(e.formato) || (pty == (tcp > 0))) {
        std::cerr << kAjuda;
        return 2;
    }
    Caixas caixas;
    if (segundosCaixa > 0.0) {
        // Seconds become frames: 5 s at 200 ms is 25. The lower bound of 1 avoids dividing by a
        // zero interval.
        caixas.quadrosCiclo = int(std::lround(segundosCaixa * 1000.0 / std::max(intervalo, 1)));
        if (caixas.quadrosCiclo < 10) {
            std::cerr << "--demo-boxes needs at least 10 frames a cycle: more seconds or a shorter "
                         "--interval\n";
            return 2;
        }
    }
    // Installed before the channel opens, because the default action of these signals would end
    // the process without running destructors. The handler only sets a flag, which the main loop
    // tests on each pass.
    struct sigaction parada {};
    parada.sa_handler = pedirParada;
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sinal, &parada, nullptr);
    SimCanal canal;
    if (pty) {
        const std::string slave = canal.abrirPty(link);
        if (slave.empty()) {
            std::perror("pseudo-terminal");
            return 1;
        }
        // The flush lets a program reading this through a pipe learn the path at once.
        std::cout << "pty " << slave << (link.empty() ? "" : " (" + link + ")") << std::endl;
    } else if (!canal.abrirTcp(tcp)) {
        std::perror("tcp");
        return 1;
    } else {
        std::cout << "tcp 127.0.0.1:" << tcp << std::endl;
    }

    bool lerEntrada = true; // until standard input ends; the frames go on
    std::string pendente;   // standard input not yet ended by a line break
    auto proximo = std::chrono::steady_clock::now();
    auto enviarQuadro = [&] {
        if (caixas.quadrosCiclo > 0)
            proximoQuadro(caixas, e);
        canal.enviar(quadro(e));
    };
    while (!g_parar) {
        const auto agora = std::chrono::steady_clock::now();
        if (pedido < 0 && agora >= proximo) {
            enviarQuadro();
            // Counted from now rather than from the previous due time, so a delay is not followed
            // by a burst of late frames.
            proximo = agora + std::chrono::milliseconds(intervalo);
        }
        // Time left until the next frame, negative once it is overdue and then raised to 0 below.
        // In request mode nothing is due, so the loop just wakes every second.
        const int espera = pedido < 0 ? int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                proximo - std::chrono::steady_clock::now())
                                                .count())
                                      : 1000;
        std::string recebido;
        const bool entrada = canal.esperar(espera < 0 ? 0 : espera, recebido, lerEntrada);
        // The cast makes codes above 127 match where char is signed. Several request bytes
        // received together get one frame.
        if (pedido >= 0 && recebido.find(char(pedido)) != std::string::npos)
            enviarQuadro();
        if (!entrada)
            continue;
        // Read what stdin holds ourselves: a buffered reader would keep a second line that
        // arrived with the first, and poll would not report it again.
        char bloco[512];
        const ssize_t n = ::read(0, bloco, sizeof bloco);
        // At its end standard input stays readable, so watching it further would make the loop
        // spin.
        if (n <= 0) {
            lerEntrada = false;
            continue;
        }
        pendente.append(bloco, static_cast<size_t>(n));
        // Runs every complete line and keeps the rest: "w 12\nm" sets the weight, and the "m"
        // waits for its line break.
        for (size_t fimLinha; (fimLinha = pendente.find('\n')) != std::string::npos;) {
            const std::string linha = pendente.substr(0, fimLinha);
            pendente.erase(0, fimLinha + 1);
            std::istringstream cmd(linha);
            std::string c;
            cmd >> c;
            if (c == "q")
                return 0;
            // Only weight and motion end the demo, since the cycle would overwrite them at the
            // next frame; tare and format can change while it runs. Motion is cleared because the
            // cycle may have stopped on a ramp, and an "m" command then sets its own value.
            if ((c == "w" || c == "m") && caixas.quadrosCiclo > 0) {
                caixas.quadrosCiclo = 0;
                e.movimento = false; // a typed weight rests on the scale
            }
            if (c == "w")
                cmd >> e.peso;
            else if (c == "t")
                cmd >> e.tara;
            else if (c == "m") {
                int m = 0;
                cmd >> m;
                e.movimento = m != 0;
            } else if (c == "f") {
                std::string f;
                cmd >> f;
                if (formatoValido(f))
                    e.formato = f;
                else
                    std::cerr << "unknown format " << f << "\n";
            } else if (c == "s")
                canal.enviar(quadro(e));
            else if (!c.empty())
                std::cerr << "commands: w KG, t KG, m 0|1, f FORMAT, s, q\n";
        }
    }
    return 0;
}
