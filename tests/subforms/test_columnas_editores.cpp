// A row editor's fields sit in the columns of their tables. Every table a row editor edits is opened
// on a row whose cells name their columns: each field of a column that has a role in the data
// description must load that role's cell and give it back in the same column, so an editor and the
// description never disagree on where a value lives. The expense editors place their fields by role
// themselves (their map is theirs); the others declare them in column order, by this map.
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/UEditorGasto.h"
#include "subforms/UEditoresFila.h"

#include <QHash>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using editores_prueba::TPropietarioPrueba;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using R = TColumnasDatos;
using TCampos = std::vector<std::pair<TRolColumna, QString>>;

// The field of each role, by editor.
const QHash<QString, TCampos>& CamposPorRol() {
    static const QHash<QString, TCampos> campos{
        // The activity cell of the audit rows is the editor's own, always "0".
        {"TFGridDifAud", {{&R::Descripcion, "Descripcio"}, {&R::Importe, "Importe"}}},
        {"TFGridEntidad", {{&R::Entidad, "Persona"}}},
        {"TFGridActivitats",
         {{&R::Actividad, "num"},
          {&R::Nombre, "Persona"},
          {&R::FechaInicio, "datainici"},
          {&R::FechaFin, "datafi"},
          {&R::Descripcion, "descripcio"},
          {&R::Resultado, "resultat"}}},
        // The staff list's other columns are the staff-detail editor's, which reads them by role.
        {"TFGridPersonalSimple", {{&R::Persona, "nom"}, {&R::Cargo, "provincia"}}},
        {"TFGridPlantes", {{&R::Descripcion, "Descripcio"}, {&R::Coste, "costtotal"}, {&R::PrecioVenta, "previsio"}}},
        {"TFGridLliurables", {}},  // the deliverables have no roles
    };
    return campos;
}

}  // namespace

TEST(ColumnasEditores, EveryEditorsFieldsSitInTheColumnsOfTheirRoles) {
    int comprobadas = 0;
    for (const TDefinicionTabla* d : DefinicionesTablas()) {
        if (!d->Editor) continue;
        TPropietarioPrueba form;
        std::unique_ptr<QDialog> dialogo = d->Editor->Crear(&form);
        auto* editor = qobject_cast<TFEditorFila*>(dialogo.get());
        if (!editor) continue;  // a declaration dialog: its field table names its columns by role
        const QString clase = QString::fromLatin1(d->Editor->Clase);
        SCOPED_TRACE((clase + " on " + d->Nombre()).toStdString());
        TCampos propios;
        if (const auto* gasto = qobject_cast<TFEditorGasto*>(editor)) {
            ASSERT_FALSE(CamposPorRol().contains(clase)) << "an expense editor's map is its own";
            for (const TCampoRol& c : gasto->CamposPorRol()) propios.emplace_back(c.Rol, c.Campo->objectName());
        } else {
            const auto it = CamposPorRol().constFind(clase);
            ASSERT_NE(it, CamposPorRol().constEnd()) << "no fields by role for this editor";
            propios = *it;
        }

        // A table its own rules title has no titles here: it is as wide as its last role.
        int columnas = int(d->Columnas.size());
        for (const auto& campo : propios) columnas = std::max(columnas, d->Datos->Columna(campo.first) + 1);
        QStringList titulos, fila;
        for (int c = 0; c < columnas; ++c)
            titulos << (c < int(d->Columnas.size()) ? QString::fromUtf8(d->Columnas[c].Titulo) : QStringLiteral("t%1").arg(c));
        for (int c = 0; c <= columnas; ++c) fila << QStringLiteral("C%1").arg(c);  // the entities upper-case their names
        TStringAlignGrid* grid = form.Tabla(QString::fromLatin1(d->Nombre()), titulos);
        TPropietarioPrueba::Llenar(grid, {fila});
        grid->SetRow(1);
        editor->Formulario = &form;
        editor->AsignarGrid(grid);
        editor->AsignarModo(1);

        QHash<TRolColumna, QString> cargado;
        for (const auto& [rol, nombre] : propios) {
            const int c = d->Datos->Columna(rol);
            ASSERT_GE(c, 0) << nombre.toStdString() << ": the table has no such role";
            auto* campo = editor->findChild<QWidget*>(nombre);
            ASSERT_NE(campo, nullptr) << nombre.toStdString();
            EXPECT_EQ(TextoCampo(campo), fila[c]) << nombre.toStdString();
            cargado.insert(rol, TextoCampo(campo));
        }
        editor->LeerCampos();
        for (const auto& [rol, nombre] : propios)
            EXPECT_EQ(editor->valores.value(d->Datos->Columna(rol)), cargado.value(rol)) << nombre.toStdString();
        ++comprobadas;
    }
    // The expense tables of form and frame, the entities, activities, staff, prototypes and deliverables.
    EXPECT_EQ(comprobadas, 21);
}
