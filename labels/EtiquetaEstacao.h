#pragma once

#include "db/Value.h"
#include "labels/LayoutsEstacao.h"

#include <QDate>
#include <QString>

#include <optional>

namespace desossa::labels {

// The station's error flags that a label routine sets.
struct ErroEtiquetaEstacao {
    bool v_erro = false;
    bool erroUSB = false;
};

// Inputs of the label by slaughter destination.
struct EtiquetaDestino {
    db::Value layout;       // LAYOUT of the order's destination row
    db::Value ativo;        // its `ativo` (0: inactive or no layout row)
    QString loteEtiqueta;   // LOTE_ETIQUETA of the slaughter record
    QString dia;            // DIA of the slaughter record
    QDate dataProducao;     // production date chosen in the entry list
    QDate dataAbate;        // DATA_ABATE of the current entry
    QString porta;          // the station's printer port, untrimmed
    bool leitorUSB = false; // "F12 - Manual " ticked, mode Leitor / Leitor e Balança, reader type "L"
};

// Inputs of the label by production line.
struct EtiquetaLinha {
    db::Value idLayout;        // id_layout_etq_entrada_desossa of the line
    db::Value etiquetaAtiva;   // etiqueta_ativa
    QString descricaoEtiqueta; // DESCRICAO_ETIQUETA
    double idOrdemProducao = 0;
    QString porta;
    bool leitorUSB = false;
};

// Print the station's box label with the field layout of the destination or the line, on the
// shared connection. A missing or inactive layout shows its message, sets v_erro (and erroUSB
// when leitorUSB) and prints nothing; a database error or a port that cannot be opened closes the
// output and is raised again with the same message. Called inside the weighing's transaction: a
// failure while the label is sent raises a text saying that the weighing was not recorded and that
// a label that came out is void. The layout is kept for the station session (LayoutsEstacao.h).
void imprimirEtiquetaDestino(const EtiquetaDestino& etq, ErroEtiquetaEstacao& erro);
void imprimirEtiquetaLinha(const EtiquetaLinha& etq, ErroEtiquetaEstacao& erro);

// The same labels split around the weighing's round trip: the label's statement, bound and not
// yet run, to open together with the recording (it reads the weighing in the same transaction);
// none when the layout is missing, inactive or not kept yet, and imprimirEtiquetaDestino or
// imprimirEtiquetaLinha prints instead.
std::optional<EtiquetaGuardada> prepararEtiquetaDestino(const EtiquetaDestino& etq);
std::optional<EtiquetaGuardada> prepararEtiquetaLinha(const EtiquetaLinha& etq);
// Writes a prepared label, its statement opened, to the port, with the errors of the printing
// routines above.
void enviarEtiqueta(const EtiquetaGuardada& etq, const QString& porta);

} // namespace desossa::labels
