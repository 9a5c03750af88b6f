#pragma once
// The application form in the real main window, for the tests of the agency code, the lock and
// the whole-application check: a temporary program folder, applications written straight into
// the applications folder, and the error list read back row by row.
#include "PrincipalZEMVOPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UZEMVO.h"
#include "framework/UInfoErrores2.h"
#include "platform/TStringAlignGrid.h"
#include "printout/UTXMLQORVAS.h"
#include "shell/UFprincipal.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace zemvo_prueba {

// One row of the error list: the message alone, the control's name and the table row.
struct Fila {
    QString mensaje;
    QString control;
    int fila = -1;
    bool operator==(const Fila&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Fila& f) {
    return o << "{" << f.mensaje.toStdString() << " | " << f.control.toStdString() << " | " << f.fila << "}";
}

struct FormularioPrueba : PrincipalZEMVO {
    void SetUp() override {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        AbrirPrincipal(true);
    }

    // An application file as the new-application dialog makes it, with header status and code and
    // the given fields; its attachment folder too.
    void Crear(const QString& nombre, const QString& estado = {}, const QString& codigo = {},
               const std::vector<std::pair<QString, QString>>& campos = {}) {
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        raiz.Get_Cabecera().Set_Estado(estado);
        raiz.Get_Cabecera().Set_CodigoTAVEK(codigo);
        const TXMLCamposType c = raiz.Get_Datos().Get_Campos();
        for (const auto& [n, v] : campos) {
            const TXMLCampoType x = c.Add();
            x.Set_Nombre(n);
            x.Set_Valor(v);
        }
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(nombre)));
    }
    TFZEMVO* Abrir(const QString& nombre) {
        auto* f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(nombre));
        EXPECT_TRUE(f);
        return f;
    }
    // The rows of the error list after the main window's check of the form.
    std::vector<Fila> Validar(TFZEMVO* f) {
        w->ListaErrores()->FIdioma = QStringLiteral("cat");
        w->ListaErrores()->Limpiar();
        f->ValidarSolicitud();
        return Filas();
    }
    std::vector<Fila> Filas() const {
        std::vector<Fila> r;
        TStringAlignGrid* g = w->ListaErrores()->grid();
        const QString prefijo = QStringLiteral("[Error] ");
        for (int i = 0; i < g->RowCount(); ++i) {
            QString m = g->Cells(0, i);
            if (m.isEmpty()) continue;
            if (m.startsWith(prefijo)) m = m.mid(prefijo.size());
            const int s = m.lastIndexOf(QStringLiteral("-Sol·licitud: "));
            if (s >= 0) m = m.left(s);
            r.push_back({m, g->Cells(1, i), g->Cells(2, i).toInt()});
        }
        return r;
    }
    // Closes the form through its close flow, answering any question with the recorder.
    void Cerrar(TFZEMVO* f, testing_support::MessageRecorder& rec) {
        QPointer<TFZEMVO> viva(f);
        f->Cerrar();
        (void)rec;
        ZTRY_VERIFY(viva.isNull());
    }
};

// The form with a page set of its own, one final page naming the code it was stamped with, so that
// a package can go out without the templates; the draft has none.
class TFZEMVOPaginaPropia : public TFZEMVO {
public:
    TConjuntoPaginas GenerarPlantillas(bool borrador, const QString& codigo) override {
        if (borrador) return nullptr;
        auto p = std::make_shared<TXMLQORVAS>();
        p->agregarDocumento("<qorva><name>pag1</name><label>" + codigo.toLatin1() + "</label></qorva>");
        return p;
    }
};

}  // namespace zemvo_prueba
