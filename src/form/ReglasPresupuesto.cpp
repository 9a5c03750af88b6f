/*
 * Lays out the two category tables of the budget page as matrices. For each scroll box a generator
 * lists the controls of one table, the visible ones are looked up by name on the form, and the
 * widgets found go to MostrarEnMatriz with row and column titles common to both. No amount is
 * computed here.
 */
#include "form/ReglasPresupuesto.h"

#include "form/MatrizCategorias.h"
#include "form/TotalesCategoriasCoste.h"

#include <tuple>

void TReglasPresupuesto::Instalar() {
    // The applicant's and the project's category tables as matrices (rows by kind, columns by category).
    const QStringList filas = {QStringLiteral("Recerca industrial"),
                               QStringLiteral("Desenvolupament experimental"),
                               QStringLiteral("Innovació"),
                               QStringLiteral("Assessorament en innovació"),
                               QStringLiteral("Recerca industrial (ane)"),
                               QStringLiteral("Desenvolupament experimental (ane)"),
                               QStringLiteral("Innovació (ane)"),
                               QStringLiteral("Total")};
    const QStringList columnas = {QStringLiteral("Personal propi i contractat (€)"),
                                  QStringLiteral("Col·laboracions externes (€)"),
                                  QStringLiteral("Adquisició d'equipaments (€)"),
                                  QStringLiteral("Altres despeses (€)"),
                                  QStringLiteral("Assessorament en innovació (€)"),
                                  QStringLiteral("Costos indirectes (€)"),
                                  QStringLiteral("Despeses de gestió (€)"),
                                  QStringLiteral("Despeses de gestió personal (€)"),
                                  QStringLiteral("Total (€)")};
    // Both tuples must deduce the same type for the braced list to compile, so another table needs
    // two narrow literals and a generator with the same signature.
    for (const auto& [caja, titulo, generar] :
         {std::tuple{"ScrollBox2", "Desglossament del pressupost subvencionable del projecte per categoria del sol·licitant",
                     &ControlesCategoriasSolicitante},
          std::tuple{"ScrollBox5", "Desglossament del pressupost subvencionable del projecte per categoria",
                     &ControlesCategoriasProyecto}}) {
        // A fresh list for each table, or the second matrix would also receive the rows of the
        // first.
        TFilasGeneradas generadas;
        generar(generadas);
        QList<QWidget*> campos;
        // Generation order is kept. A visible row whose name leads to no widget is skipped
        // silently, so campos can be shorter than the generated list.
        for (const TFilaControl& f : generadas.Filas())
            if (f.Visible)
                if (auto* w = qobject_cast<QWidget*>(FForm.Componente(QString::fromUtf8(f.Nombre)))) campos << w;
        MostrarEnMatriz(FForm.Caja(QString::fromLatin1(caja)), QString::fromUtf8(titulo), campos, filas, columnas,
                        [this](QWidget* w) { return FForm.CaptionDe(w); });
    }
}
