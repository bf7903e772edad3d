/*
 * Keeps the in-memory list of tracked labels read for one hook and turns its counts into counter
 * texts and decisions. Labels are numbered as they are appended, and lidas() set against
 * qtd_registros drives the counters and the confirmation. The caller must set qtd_registros first:
 * left at 0, confirmar accepts an empty list.
 */
#include "station/leitura/EtiquetasRastreadas.h"

#include "frame/FormatFloat.h"

#include <algorithm>

namespace desossa::station {

namespace {

const QString kLinha = QStringLiteral("\n");

QString contador(int n)
{
    return FormatFloat(QStringLiteral("000"), n);
}

Decisao mensagem(const QString& texto, int fonte)
{
    Decisao d;
    d.aceita = false;
    d.avisos.push_back({Aviso::Janela::Mensagem, texto, fonte, false});
    return d;
}

} // namespace

bool EtiquetasRastreadas::contem(const QString& codigo) const
{
    return std::any_of(etiquetas_.begin(), etiquetas_.end(),
                       [&](const EtiquetaRastreada& e) { return e.CODBAR_ETIQUETA == codigo; });
}

void EtiquetasRastreadas::acrescentar(EtiquetaRastreada etiqueta)
{
    // Numbered before the push, so the first label gets 1 and any value set by the caller is
    // overwritten.
    etiqueta.ID_ETIQUETA = lidas() + 1;
    etiquetas_.push_back(std::move(etiqueta));
}

const EtiquetaRastreada* EtiquetasRastreadas::peca(int idEtiqueta) const
{
    for (const EtiquetaRastreada& e : etiquetas_)
        if (e.ID_ETIQUETA == idEtiqueta)
            return &e;
    // A pointer returned above refers into the vector; a later acrescentar or limpar can
    // invalidate it.
    return nullptr;
}

EtiquetasRastreadas::Resumo EtiquetasRastreadas::resumo() const
{
    return {contador(qtd_registros), contador(lidas()), contador(restantes())};
}

Decisao EtiquetasRastreadas::confirmar() const
{
    // Extra labels also pass: with 3 expected, 2 read is refused, 3 or 4 is accepted.
    if (lidas() >= qtd_registros)
        return Decisao::ok();
    return mensagem(tr("Foram lidas ") + QString::number(lidas()) + tr(" etiquetas. Porém foi informado ") +
                        QString::number(qtd_registros) + tr(" peças na gancheira!") + kLinha +
                        tr("Cancele a operação ou complete a leitura!"),
                    20);
}

Decisao EtiquetasRastreadas::fechamentoRecusado()
{
    return mensagem(tr("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair "
                       "desse tela!"),
                    20);
}

Decisao EtiquetasRastreadas::cheia() const
{
    return mensagem(tr("Já foram lidas todas as ") + QString::number(qtd_registros) +
                        tr(" etiquetas informadas na Gancheira!") + kLinha +
                        tr("Pese o Produto ou aumente a quantidade de Peças da Gancheira."),
                    20);
}

} // namespace desossa::station
