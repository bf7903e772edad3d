// The library frame's own windows in the window gallery.
#include "frame/U_Erro.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/Gallery.h"

#include "db/Connection.h"

#include <QPlainTextEdit>

DESOSSA_GALLERY_WINDOW("TF_Erro", [] {
    auto* w = new desossa::TF_Erro();
    w->Memo1->setPlainText(QStringLiteral("Não é possível encerrar a ordem: existem pesagens sem etiqueta impressa."));
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_ProcessarContabilizacaoInconsistencia", []() -> QWidget* {
    // Null tells the gallery that this window cannot be built without the database. The lambda
    // names QWidget* as its return type because its two returns differ in type.
    if (!db::registry::has(QStringLiteral("Data_Base")))
        return nullptr;
    auto* w = new desossa::TF_ProcessarContabilizacaoInconsistencia();
    // The constructor leaves the grid empty, so the rows are loaded here.
    w->Q_Inconsistencia_Reabrir();
    return w;
})
