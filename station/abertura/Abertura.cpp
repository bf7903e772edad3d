/*
 * Holds the decisions for opening the weighing station and for its F1 key, as functions that take
 * settings, permissions and entry form and return plans for the caller to apply. The configuration
 * is read from the database into the station state; from there, the starting form is chosen and
 * reduced by the operator's permissions, the devices it needs are checked, and
 * planejarFormaEntrada turns it into control settings. Apart from lerConfiguracao, which queries
 * the database, changes the state and drops cached label layouts, the functions only compute their
 * result. Forms with scale and forms with reader overlap in LeitorBalanca, so many rules test for
 * the device and not for one form.
 */
#include "station/abertura/Abertura.h"

#include "db/Query.h"
#include "labels/LayoutsEstacao.h"
#include "station/estacao/ConsultasEstacao.h"
#include "station/selecao/Selecao.h"

#include <QCoreApplication>

namespace desossa::station::abertura {

namespace {

// Free functions have no tr of their own, so the translation context is given by name; changing it
// would detach the texts from their translations.
QString tr(const char* texto)
{
    return QCoreApplication::translate("desossa::station::Abertura", texto);
}

bool comBalanca(FormaEntrada f)
{
    return f == FormaEntrada::Balanca || f == FormaEntrada::LeitorBalanca;
}

bool comLeitor(FormaEntrada f)
{
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

} // namespace

// The values stay integers because pesagemManual tells 0 and 1 apart from other values.
PermissoesOperador PermissoesOperador::de(const Registro& f)
{
    PermissoesOperador p;
    p.permiteManual = f.campo(QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL")).asInteger();
    p.permiteAutomatica = f.campo(QStringLiteral("PERMITIR_PESAGEM_DESOSSA_AUT")).asInteger();
    p.pesagemManual = f.campo(QStringLiteral("PESAGEM_DESOSSA_MANUAL")).asInteger();
    p.pesagemLeitor = f.campo(QStringLiteral("PESAGEM_DESOSSA_LEITOR")).asInteger();
    return p;
}

// The order of the tests sets the precedence: A wins over a slaughter date, and the date wins over
// M. M with a date therefore gives Leitor, and an unknown or empty default without a date gives
// Balanca.
FormaEntrada formaInicial(const QString& padrao, bool temDataAbate)
{
    if (padrao == QLatin1String("A"))
        return FormaEntrada::LeitorBalanca;
    if (padrao == QLatin1String("L") || temDataAbate)
        return FormaEntrada::Leitor;
    if (padrao == QLatin1String("M"))
        return FormaEntrada::Manual;
    return FormaEntrada::Balanca;
}

// Manual entry needs both permissions. With default M and only one of them the station opens as
// Balanca. Automatic weighing is off under the Prix protocol whatever the permission says.
ModosAbertura modosAbertura(const QString& padrao, bool temDataAbate, const PermissoesOperador& p,
                            bool protocoloPrix)
{
    ModosAbertura m;
    m.forma = formaInicial(padrao, temDataAbate);
    m.manualHabilitado = p.permiteManual == 1 && p.pesagemManual == 1;
    if (!m.manualHabilitado && m.forma == FormaEntrada::Manual)
        m.forma = FormaEntrada::Balanca;
    m.pesagemAutomatica = p.permiteAutomatica == 1 && !protocoloPrix;
    return m;
}

void lerConfiguracao(EstadoEstacao& estado, const db::Value& codigoEmpresa)
{
    // The box label layouts kept since the last opening are read again: office changes apply now.
    labels::esquecerLayoutsEstacao();
    db::Query q(QString::fromUtf8(consultas::sqlConfiguracao));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.open();
    estado.versaoControleEstoque = int(q.field(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).asInteger());
    estado.utiliza_rendimento = int(q.field(QStringLiteral("UTILIZA_RENDIMENTO")).asInteger());
    estado.exigeMateriaPrimaOP = int(q.field(QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP")).asInteger());
    const db::Value etiqueta = q.field(QStringLiteral("IMPRIMIR_ETQ_QUARTEIO"));
    // Only an explicit 0 turns the label off; null counts as on.
    estado.ProcessoEtiqueta = etiqueta.isNull() || etiqueta.asInteger() != 0;
    estado.arquivo_balanca = q.field(QStringLiteral("ARQUIVO_BALANCA_DESOSSA")).asString();
    estado.habilitadoUE = q.field(QStringLiteral("HABILITADO_UE")).asInteger() == 1;
    // A failure of this second query is taken as production control being off, the same as null,
    // so the station still opens. Failures of the main configuration query are passed on to the
    // caller.
    try {
        const db::Value controle = db::selectValue(QString::fromUtf8(consultas::sqlControleProducao),
                                                   {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa}});
        estado.utiliza_controle_producao = controle.isNull() ? db::Value(0) : controle;
    } catch (const std::exception&) {
        estado.utiliza_controle_producao = 0;
    }
}

// The positions and sizes come from the scale's parameter record, but the number of decimals comes
// from the list context.
devices::TParametrosRotinaFixa rotinaFixa(const ContextoLista& lista)
{
    const Registro& p = lista.parametroBalanca;
    devices::TParametrosRotinaFixa r;
    r.Inicio_String = int(p.campo(QStringLiteral("INICIO_STRING")).asInteger());
    r.Fim_String = int(p.campo(QStringLiteral("FIM_STRING")).asInteger());
    r.POSICOES_ESTAB = int(p.campo(QStringLiteral("POSICOES_ESTAB")).asInteger());
    r.POSICOES_PESO = int(p.campo(QStringLiteral("POSICOES_PESO")).asInteger());
    r.TAMANHO_STRING = int(p.campo(QStringLiteral("TAMANHO_STRING")).asInteger());
    r.BALANCA = p.campo(QStringLiteral("BALANCA")).asString();
    r.Caracter_Estab = p.campo(QStringLiteral("CARACTER_ESTAB")).asString();
    r.numero_decimais = int(lista.numero_decimais);
    return r;
}

RegrasProduto regrasCampoProduto(int versao, const ContextoLista& lista)
{
    RegrasProduto r;
    const bool reclassifica =
        lista.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() == 1;
    // Version 2 is decided first, so there the reclassification parameter has no effect and the
    // label alone decides whether the product can be edited. If neither case applies, the defaults
    // of RegrasProduto stand.
    if (versao == 2) {
        r.seletorForma = false;
        r.loteSomenteLeitura = true;
        r.produto = selecao::produtoPelaEtiqueta(lista) ? CampoProduto::SomenteLeitura : CampoProduto::Editavel;
    } else if (reclassifica) {
        r.produto = CampoProduto::Editavel;
    }
    return r;
}

// Returns the first missing setting as a message, or an empty string when none is found. The scale
// is checked before the reader, so with LeitorBalanca and both missing only the scale is reported.
// A type L reader works as a keyboard and needs no port.
QString verificarDispositivos(FormaEntrada forma, const devices::TParametrizacaoPeriferico& p,
                              const QString& nomeTerminal)
{
    const QString terminal = tr("Terminal: ") + nomeTerminal;
    if (comBalanca(forma) && p.TerminalSemPortaSerial == 0 && p.balancaComunicacao == QLatin1String("S") &&
        p.PortaComunicacao.isEmpty())
        return terminal + tr(". É necessário configurar a porta da Balança em Parâmetros de Produção!!");
    if (comBalanca(forma) && p.balancaComunicacao == QLatin1String("I") && p.balancaIP.isEmpty())
        return terminal + tr(". É necessário configurar o IP da Balança em Parâmetros de Produção!!");
    if (comLeitor(forma) && p.PortaComunicacaoLeitor.isEmpty() && p.TipoLeitor != QLatin1String("L"))
        return terminal + tr(". É necessário configurar a porta do Leitor em Parâmetros de Produção!!");
    return QString();
}

PesagemManual pesagemManual(FormaEntrada forma, const PermissoesOperador& p, int versao)
{
    if (p.permiteManual != 1)
        return PesagemManual::Manter;
    switch (forma) {
    case FormaEntrada::Balanca:
    case FormaEntrada::Leitor: return PesagemManual::OcultarDesmarcar;
    case FormaEntrada::Manual: return PesagemManual::Manter;
    case FormaEntrada::LeitorBalanca:
        // With reader permission 1, version 1 shows the option and version 2 leaves it as it is;
        // permission 0 hides and unticks it in either version.
        if (p.pesagemLeitor == 1 && versao == 1)
            return PesagemManual::Mostrar;
        if (p.pesagemLeitor == 0)
            return PesagemManual::OcultarDesmarcar;
        return PesagemManual::Manter;
    }
    return PesagemManual::Manter;
}

// Derives the settings from the form alone where possible, with permissions, fixed tare and
// protocol as extra conditions. For LeitorBalanca the scale and label are used, the reader is not
// closed, F1 is disabled but set to end, and the weight is read-only.
PlanoFormaEntrada planejarFormaEntrada(const EntradaFormaEntrada& e)
{
    PlanoFormaEntrada p;
    const FormaEntrada f = e.forma;
    p.verifica_forma_entrada = f != FormaEntrada::Manual;
    p.qtdManual = f == FormaEntrada::Manual && e.permissoes.permiteManual == 1;
    p.painelTara = comBalanca(f);
    p.enderecamento = f == FormaEntrada::Balanca || f == FormaEntrada::Manual;
    p.usaBalanca = comBalanca(f);
    p.chaveBalanca = p.usaBalanca && e.arquivoBalanca;
    p.etiqueta = comLeitor(f);
    // The plain reader turns the scale off and leaves tares, F1 and the product of the order at
    // the plan's defaults; the other forms set them below.
    if (f == FormaEntrada::Leitor) {
        p.desligarBalanca = true;
        p.abrirLeitor = true;
        p.pesoSomenteLeitura = true;
    } else {
        p.fecharLeitor = f != FormaEntrada::LeitorBalanca;
        p.ocultarBtnOp = f != FormaEntrada::LeitorBalanca;
        p.produtoDaOrdem = e.produtoPorLote;
        p.f1Habilitado = f == FormaEntrada::Balanca;
        if (f == FormaEntrada::Manual) {
            p.f1Habilitado = true;
            p.f1 = AcionarF1::Abrir;
            p.desmarcarGancheira = true;
        } else {
            p.painelPeso = true;
            p.f1 = AcionarF1::Encerrar;
            p.pesoSomenteLeitura = true;
        }
        p.ajustarTaras = true;
        // A fixed tare locks the fields even in the scale forms, while ajustarTaras still asks for
        // them to be updated.
        p.tarasHabilitadas = comBalanca(f) && !e.tara_fixa;
    }
    p.leitorTeclado = comLeitor(f) && e.tipoLeitor == QLatin1String("L");
    // In the scale and reader forms the button starts enabled only with manual weighing or under
    // the Prix protocol.
    p.confirmaHabilitado = f == FormaEntrada::Manual || e.pesagemManual || e.protocoloPrix;
    return p;
}

// The tests run from strongest to weakest: a disabled key does nothing, then a line in situation A
// blocks unless production control is 1, and only then does the legend count. Opening also needs a
// form with scale, so the other forms get Fechar.
AcaoF1 decidirF1(bool habilitado, bool verificaForma, const db::Value& controleProducao,
                 const QString& situacaoLinha, bool legendaAbrir, FormaEntrada forma)
{
    if (!habilitado)
        return AcaoF1::Nada;
    if (verificaForma && controleProducao.asInteger() != 1 && situacaoLinha == QLatin1String("A"))
        return AcaoF1::Bloquear;
    if (legendaAbrir && comBalanca(forma))
        return AcaoF1::Abrir;
    return AcaoF1::Fechar;
}

// The hook rack is available in the scale forms, and in manual form only with the manual
// permission; the plain reader does not get it.
FechamentoF1 fechamentoF1(FormaEntrada forma, const PermissoesOperador& p, bool pesagemManualMarcada)
{
    FechamentoF1 r;
    r.gancheiraHabilitada = comBalanca(forma) || (forma == FormaEntrada::Manual && p.permiteManual == 1);
    r.entradaManual = forma == FormaEntrada::Manual || pesagemManualMarcada;
    return r;
}

} // namespace desossa::station::abertura
