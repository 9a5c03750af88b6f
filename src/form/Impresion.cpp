// The form's page set (ImpresionPaginas.h) over the form itself: its registry and its participant
// frame's through the read interface, its hidden work controls, its data document and folders.
#include "printout/ImpresionPaginas.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"
#include "framework/ULecturaComponentes.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/ProgramFolder.h"
#include "printout/UTXMLQORVAS.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "subforms/UFrame_empresas.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// The personnel pages' work space: the controls of the form's hidden page "Impressió". They are
// no input of the application, so writing them runs none of the rules that follow a change.
class TTrabajoFormulario : public IEspacioTrabajo {
public:
    explicit TTrabajoFormulario(TFZEMVO& f) : F(f) {}
    void VaciarGrid(const QString& grid) override {
        if (TStringAlignGrid* g = F.Grid(grid)) {
            const QSignalBlocker b(g);
            ::VaciarGrid(g);
        }
    }
    // As AnyadirFilaGrid, without fitting the row heights of a grid nobody sees.
    void AnyadirFila(const QString& grid, const QStringList& valores) override {
        TStringAlignGrid* g = F.Grid(grid);
        if (!g) return;
        const QSignalBlocker b(g);
        int fila = 1;
        if (!GridVacio(g)) {
            fila = g->RowCount();
            g->SetRowCount(fila + 1);
        }
        for (int c = 0; c < valores.size() && c <= g->ColCount(); ++c) g->SetCells(c, fila, valores.at(c));
    }
    void AsignarTexto(const QString& control, const QString& texto) override {
        if (TPBEditEx* e = F.Edit(control)) {
            const QSignalBlocker b(e);
            e->setText(texto);
        } else if (auto* m = F.Control<QPlainTextEdit>(control)) {
            const QSignalBlocker b(m);
            m->setPlainText(texto);
        }
    }

private:
    TFZEMVO& F;
};

TConjuntoPaginas PaginasFormulario(TFZEMVO& f, bool borrador, const QString& codigo, bool sinCodigo) {
    const QString carpeta = plat::programPath(QStringLiteral("Plantillas/"));
    const TTextosPlantillas plantillas =
        CargarPlantillas(carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/'));
    TLecturaComponentes form(f.Componentes());
    TLecturaComponentes frame(f.Participantes()->Frame()->Componentes(), TAmbitoTabla::Frame);
    TTrabajoFormulario trabajo(f);
    const QDomElement raiz = f.Documento().documentElement();
    const QString codigoCabecera =
        raiz.firstChildElement(QStringLiteral("cabecera")).firstChildElement(QStringLiteral("codigoTAVEK")).text();
    // Page 1 of a final build embeds the submission document; its generator's clear copy beside
    // the program goes once the text is taken.
    QString envio;
    if (!borrador) {
        struct TBorrar {
            ~TBorrar() { BorrarXMLEnvio(); }
        } borrar;
        GenerarXMLSolicitud(TOrigenEnvio{.Formulario = form, .Frame = frame, .Raiz = f.Raiz()}, codigoCabecera, envio);
    }
    const TOrigenImpresion origen{
        .Form = form,
        .Frame = frame,
        .Trabajo = trabajo,
        .Datos = raiz.firstChildElement(QStringLiteral("datos")),
        .CodigoCabecera = codigoCabecera,
        .CarpetaAdjuntos = f.CarpetaAdjuntos(),
        .DocumentoEnvio = envio,
    };
    return TConjuntoPaginas(
        GenerarPaginas(plantillas, origen, {.Borrador = borrador, .Codigo = codigo, .SinCodigo = sinCodigo}));
}

}  // namespace

TConjuntoPaginas TFZEMVO::GenerarPlantillas(bool borrador, const QString& codigo) {
    return PaginasFormulario(*this, borrador, codigo, false);
}

TConjuntoPaginas TFZEMVO::GenerarPlantillasSinCodigo(bool borrador, const QString& codigo) {
    return PaginasFormulario(*this, borrador, codigo, true);
}
