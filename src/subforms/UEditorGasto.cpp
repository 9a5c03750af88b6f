/*
 * Builds the fields that expense editors share and ties them to table columns. A derived editor
 * makes its fields through CamposTipoActividad and CamposImportes, then passes field and role
 * pairs to ColumnasPorRol, which turns them into the positional widget list that Columnas takes.
 * CamposImportes also leaves both amounts in FSinIva and FConIva, where ReglasAceptar looks for
 * them.
 */
#include "subforms/UEditorGasto.h"

#include <QPushButton>
#include <algorithm>
#include <stdexcept>

// FColumnas is a reference, so the layout passed in must outlive the editor.
TFEditorGasto::TFEditorGasto(QWidget* parent, const QString& caption, const TColumnasDatos& columnas)
    : TFEditorFila(parent, caption, QStringLiteral("Dades de la despesa")), FColumnas(columnas) {}

void TFEditorGasto::CamposTipoActividad(int longitud, int ancho) {
    recerca = CampoSelector({.nombre = "recerca",
                             .etiqueta = "Tipus despesa:",
                             .obligado = true,
                             .nombreCampo = "Recerca o desenv.",
                             .longitud = longitud,
                             .ancho = ancho},
                            QStringLiteral("BitBtnrecerca"), BitBtnrecerca);
    nactivitat = CampoSelector({.nombre = "nactivitat",
                                .etiqueta = "Activitat:",
                                .obligado = true,
                                .nombreCampo = "Activitat",
                                .longitud = longitud,
                                .ancho = ancho},
                               QStringLiteral("BitBtnnactivitat"), BitBtnnactivitat);
    connect(BitBtnrecerca, &QPushButton::clicked, this, [this] { ElegirTipoDespesa(recerca); });
    connect(BitBtnnactivitat, &QPushButton::clicked, this, [this] { ElegirActividad(nactivitat); });
}

std::pair<TPBEditEx*, TPBEditEx*> TFEditorGasto::CamposImportes(const char* sinIva, const char* conIva) {
    FSinIva = CampoImporte({.nombre = QString::fromLatin1(sinIva),
                            .etiqueta = "Import sense IVA (€):",
                            .obligado = true,
                            .nombreCampo = "Import sense IVA",
                            .longitud = 13});
    FConIva = CampoImporte({.nombre = QString::fromLatin1(conIva),
                            .etiqueta = "Import amb IVA (€):",
                            .obligado = true,
                            .nombreCampo = "Import amb IVA",
                            .longitud = 13,
                            .enter = TTeclaEnter::Aceptar});
    return {FSinIva, FConIva};
}

void TFEditorGasto::ColumnasPorRol(std::initializer_list<TCampoRol> campos, TIdFila id, QWidget* campoId) {
    int columnas = 0;
    for (const TCampoRol& c : campos) {
        // A negative column marks a role the table lacks; it must be refused here, before the
        // second loop uses it as an index.
        if (FColumnas.*c.Rol < 0) throw std::logic_error("row editor: a field's role is no column of its table");
        // Columns count from 0: roles in columns 0, 1 and 3 give a list of 4.
        columnas = std::max(columnas, FColumnas.*c.Rol + 1);
    }
    QList<QWidget*> enColumnas(columnas, nullptr);
    for (const TCampoRol& c : campos) {
        QWidget*& w = enColumnas[FColumnas.*c.Rol];
        if (w) throw std::logic_error("row editor: two fields in one column");
        w = c.Campo;
    }
    // With columns 0, 1 and 3 filled, slot 2 is still null and the layout is refused.
    if (enColumnas.contains(nullptr)) throw std::logic_error("row editor: a column without its field");
    // Appended after the gap check, so the hidden cell lands just past the last role's column.
    if (campoId) enColumnas << campoId;
    Columnas(enColumnas, id);
    FPorRol.assign(campos.begin(), campos.end());
}

// A missing amount ends the test early, so ReglaIVA runs only with two real fields.
bool TFEditorGasto::ReglasAceptar() { return !FSinIva || !FConIva || ReglaIVA(FSinIva, FConIva); }
