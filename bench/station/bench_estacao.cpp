// Opening the weighing station on the demo database: the station's queries, its scale and
// reader ports (pseudo-terminals) and its window, from creation to closing, for the list's
// first order item. round_trips is measured on one opening before the timed loop.
#include "entries/U_PesagemDesossa.h"
#include "frame/ModalSeam.h"
#include "station/U_PesagemDesossaDetalhe.h"
#include "tests/support/IdasEVoltas.h"
#include "tests/support/PgCluster.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

namespace {

// The bench shows nothing modal.
class SemJanelas : public desossa::ModalSeam {
public:
    int messageBox(desossa::MessageIcon, const QString&, const QString&, int, int padrao) override
    {
        return padrao;
    }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    int execWindow(QDialog&) override { return 0; }
    void playSound(const QString&) override {}
};

// A pseudo-terminal whose slave the demo configuration names through a link.
struct Pty {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    Pty(const QString& link)
    {
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            QFile::link(QString::fromLocal8Bit(::ptsname(master)), link);
    }
    ~Pty() { ::close(master); }
};

// The demo rows (but the login), for the plant user of the bench connection; the devices are
// looked for in `pasta`.
void carregarDemo(const QString& pasta)
{
    db::Connection& c = *testsupport::benchConnection();
    c.execute(QStringLiteral("SET desossa.demo_station = 'BANCADA'"));
    const QDir demo(QStringLiteral(DESOSSA_DEMO_DIR));
    for (const QString& nome : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (nome.startsWith(QLatin1String("000_")))
            continue;
        QFile f(demo.filePath(nome));
        f.open(QIODevice::ReadOnly);
        QString texto = QString::fromUtf8(f.readAll());
        texto.replace(QStringLiteral(":'demo_user'"), QStringLiteral("current_user"));
        texto.replace(QStringLiteral(":'demo_dir'"), QLatin1Char('\'') + pasta + QLatin1Char('\''));
        c.execute(texto);
    }
}

void BM_AberturaEstacao(benchmark::State& state)
{
    TF_PesagemDesossa lista;
    lista.FormShow();
    if (!lista.hasCurrentItem()) {
        state.SkipWithError("the demo list has no order item");
        return;
    }
    auto abrir = [&] {
        TF_PesagemDesossaDetalhe estacao(lista);
        estacao.show();
        QApplication::processEvents();
        estacao.close();
    };
    state.counters["round_trips"] = testsupport::idasEVoltas(*testsupport::benchConnection(), abrir);
    for (auto _ : state)
        abrir();
}
BENCHMARK(BM_AberturaEstacao)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BANCADA");
    QApplication app(argc, argv);
    desossa::installSeam(std::make_unique<SemJanelas>());
    QTemporaryDir pasta;
    Pty balanca(pasta.filePath(QStringLiteral("balanca")));
    Pty leitor(pasta.filePath(QStringLiteral("leitor")));
    testsupport::BenchDatabase database;
    carregarDemo(pasta.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
