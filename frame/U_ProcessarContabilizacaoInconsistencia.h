#pragma once

#include <QDialog>
#include <QString>

class QTableWidget;
class QLabel;

namespace desossa {

// List of the accounting inconsistencies of a failed on-line accounting, with its report.
class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);

    // Reopens Q_Inconsistencia and fills the grid.
    void Q_Inconsistencia_Reabrir();
    int rowCount() const;

    // "&Imprime": the report straight to the printer (or to a PDF file when given).
    void B_ImprimeClick();
    void imprimir(const QString& pdfFile);

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    QTableWidget* Grid = nullptr;
    QLabel* lblTotal = nullptr;

private:
    struct Linha {
        QString empresa, data, chave, especie, documento, descricao, descricaoErro;
    };
    QList<Linha> linhas_;
};

} // namespace desossa
