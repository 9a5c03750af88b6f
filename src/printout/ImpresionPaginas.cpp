#include "printout/ImpresionPaginas.h"

#include "common/AnexoParticipante.h"
#include "common/DescripcionDatos.h"
#include "common/UCodbarras.h"
#include "common/UConstantes.h"
#include "common/FicheroDatos.h"
#include "common/UTCrypto.h"
#include "common/UUtilB64.h"
#include "common/UUtilShell.h"
#include "common/UNombresCampo.h"
#include "common/UUtilidades.h"
#include "platform/CodePage.h"
#include "platform/EscrituraAtomica.h"
#include "platform/Settings.h"
#include "printout/TrabajoMemoria.h"
#include "printout/UPlantillas.h"
#include "printout/UTXMLQORVAS.h"
#include "printout/UUtilMSXML.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using TClase = ILecturaFormulario::TClase;

constexpr const char* kStems[kNumPlantillas] = {
    "ZERIVA18_formulari_pag1",
    "ZERIVA18_formulari_pag2-4",
    "ZERIVA18_formulariindicadors_pag5",
    "ZERIVA18_formulariindicadors_pag5emp",
    "ZERIVA18_formulari_pag6",
    "ZERIVA18_formulari_pag61",
    "ZERIVA18_formulari_pag7",
    "ZERIVA18_formulari_pag8",
    "ZERIVA18_formularimateixes_pag9-15",
    "ZERIVA18_formulariplantillasuperior_pag10",
    "ZERIVA18_formulariplantillasuperior_pag15",
    "ZERIVA18_formulariempresa_pag12-14",
    "ZERIVA18_formulariempresa_pag12-14-2",
    "ZERIVA18_personal",
    "ZERIVA18_formulariane_pag16",
    "ZERIVA18_formulariane_pag17",
};

// Where the form's grids print: each grid's rows, or its repeated block, into the templates named
// here (the applicant's other-aid and harassment pages only while their boxes are ticked).
struct TRutaRejilla {
    const char* Rejilla;
    TPlantilla Pagina;
    bool Bloque = false;
};
constexpr TRutaRejilla kRutasRejillas[] = {
    {"act", TPlantilla::Pag2_4, true},
    {"aep", TPlantilla::Pag2_4, true},
    {"dpc", TPlantilla::Pag8},
    {"dcd2", TPlantilla::Pag8},
    {"dad", TPlantilla::Pag8},
    {"das", TPlantilla::Pag8},
    {"ddg", TPlantilla::Pag8},
    {"dmi", TPlantilla::Pag8},
    {"daud", TPlantilla::Pag8},
    {"dpcp", TPlantilla::Pag8},
    {"dsp", TPlantilla::Pag61},
    {"plan", TPlantilla::Pag61},
    {"gridResumActivitats", TPlantilla::Pag6},
    {"gridResActSol", TPlantilla::Pag7},
    {"mem2_7", TPlantilla::Pag10},
    {"mem2_5", TPlantilla::Pag9_15},
};
// Pages 2 to 4 take the rows of every other grid; mem2_6 prints nowhere.
constexpr const char* kFueraDePag2_4[] = {"mem2_6", "dsp", "mem2_8", "mem2_5", "mem2_7"};

QString Marca(const QString& nombre) { return QLatin1Char('#') + nombre + QLatin1Char('#'); }

bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The participant's fields the pages test or fill by name.
using CampoP = TCampoParticipante;
constexpr qsizetype kLargoSoltip = std::char_traits<char>::length(datos::Nombre(CampoP::fitxempsoltip));

// A memo's paragraphs where its placeholder has one; elsewhere nothing.
void Memo(TTextoPlantilla& t, const QString& marca, const QStringList& lineas) {
    t.Operar(marca, [&](const QString& html) {
        return ParrafoMarca(marca, html).isEmpty() ? html : ParrafosMemoLineas(lineas, marca, html);
    });
}

QString IdTabla(const QDomElement& tabla) { return tabla.firstChildElement(QStringLiteral("id")).text(); }

// Every stored row of a participant's table, the last included (the dedication and role tables are
// searched whole); its amount cells as the row editors write them, from the value the rule reads.
QList<QStringList> TodasLasFilas(const QDomElement& tabla) {
    QList<QStringList> filas = FilasXML(tabla);
    const TDescripcionTabla* d = datos::Tabla(IdTabla(tabla), TAmbitoTabla::Frame);
    if (!d) return filas;
    for (QStringList& f : filas)
        for (qsizetype c = 0; c < f.size(); ++c) {
            if (!d->ColumnaImporte(int(c))) continue;
            QString t = TextoImporte(f.at(c));
            if (t != f.at(c)) f[c] = std::move(t);
        }
    return filas;
}

// The stored tables of an annex in stored order.
QList<QDomElement> Tablas(const QDomElement& datosAnexo) {
    QList<QDomElement> t;
    TXMLTablasType(datosAnexo.firstChildElement(QStringLiteral("tablas"))).Recorrer([&t](const TXMLTablaType& e) {
        return t << e.Elemento(), true;
    });
    return t;
}

// The candidates of a template's unchanged text: a template is the same from one build to the next,
// so what was worked out of its text is kept beside that text and taken again while the text is equal.
QSet<QString> CandidatosPlantilla(TPlantilla p, const QString& texto, bool plegados) {
    struct TGuardados {
        QString Texto;
        std::optional<QSet<QString>> Sensibles, Plegados;
    };
    static QMutex guarda;
    static std::array<TGuardados, kNumPlantillas> guardados;
    {
        const QMutexLocker bloqueo(&guarda);
        TGuardados& g = guardados[size_t(p)];
        if (g.Texto.isNull() || g.Texto != texto) g = {texto, {}, {}};
        const std::optional<QSet<QString>>& c = plegados ? g.Plegados : g.Sensibles;
        if (c) return *c;
    }
    QSet<QString> c = Candidatos(texto, kLargoCandidatos, plegados);
    const QMutexLocker bloqueo(&guarda);
    TGuardados& g = guardados[size_t(p)];
    if (g.Texto == texto) (plegados ? g.Plegados : g.Sensibles) = c;
    return c;
}

// The form's component names as a page set looks them up: a lower-cased name's position among
// them, every lower-cased name with and without a grid's "_1", and the longest marker. The names
// stay the same from one build to the next, so the index made of them is kept and taken again
// while the names are equal.
struct TIndiceNombres {
    QStringList Nombres;
    QHash<QString, int> Indice;  // the first position of each lower-cased name
    QSet<QString> Conjunto;
    qsizetype Largo = 0;
};

std::shared_ptr<const TIndiceNombres> IndiceNombres(const QStringList& nombres) {
    static QMutex guarda;
    static std::shared_ptr<const TIndiceNombres> guardado;
    {
        const QMutexLocker bloqueo(&guarda);
        if (guardado && guardado->Nombres == nombres) return guardado;
    }
    auto i = std::make_shared<TIndiceNombres>();
    i->Nombres = nombres;
    for (int k = 0; k < nombres.size(); ++k) {
        const QString& n = nombres[k];
        const QString l = n.toLower();
        if (!i->Indice.contains(l)) i->Indice.insert(l, k);
        i->Conjunto << l << l + QStringLiteral("_1");
        i->Largo = qMax(i->Largo, n.size() + 2);  // a grid's "_1"
    }
    const QMutexLocker bloqueo(&guarda);
    guardado = i;
    return guardado;
}

class TConstructor {
public:
    TConstructor(const TTextosPlantillas& p, const TOrigenImpresion& o, const TOpcionesImpresion& op)
        : P(p), O(o), Op(op), FTrabajo(o.Form), F(FTrabajo), FNombresForm(IndiceNombres(o.Form.Nombres())),
          FNombres(FNombresForm->Nombres), FIndice(FNombresForm->Indice), FLargo(FNombresForm->Largo),
          FConjunto(FNombresForm->Conjunto) {}

    std::unique_ptr<TXMLQORVAS> Construir();

private:
    const QString& T(TPlantilla p) const { return P[int(p)]; }
    // The names an unfilled template holds placeholders of; the participants' copies filter by them.
    const QSet<QString>& CandidatosDe(TPlantilla p) {
        std::optional<QSet<QString>>& c = FCandidatos[int(p)];
        if (!c) c = CandidatosPlantilla(p, T(p), false);
        return *c;
    }
    const QSet<QString>& PlegadosDe(TPlantilla p) {
        std::optional<QSet<QString>>& c = FPlegados[int(p)];
        if (!c) c = CandidatosPlantilla(p, T(p), true);
        return *c;
    }
    // A letter the pages' code page lacks goes in as a character reference, so the page keeps it.
    void Agregar(const QString& pagina) { FPaginas->agregarDocumento(XMLACp1252(pagina)); }
    QString PasadaFormulario();
    QString PaginaPersonal(const QList<QStringList>& personal, const QList<QStringList>& dedicacion,
                           const QList<QStringList>& roles, bool gestion);
    QString RellenarBloque(const QString& a);
    // Whether the text holds a placeholder of one of the form's components.
    bool ConPlaceholders(const QString& texto) const {
        for (const QString& c : Candidatos(texto, FLargo, true))
            if (FConjunto.contains(c)) return true;
        return false;
    }
    void Participantes();
    void Participante(const QDomElement& anexo, int posicion);
    // The candidates of a participant's own pages Pag15, Pag17 and Pag5emp, each name with those
    // holding it as bits 0, 1 and 2.
    const QHash<QString, quint8>& NombresPropios() {
        if (!FNombresPropios) {
            QHash<QString, quint8> h;
            int bit = 0;
            for (const TPlantilla p : {TPlantilla::Pag15, TPlantilla::Pag17, TPlantilla::Pag5emp}) {
                for (const QString& c : CandidatosDe(p)) h[c] |= quint8(1 << bit);
                ++bit;
            }
            FNombresPropios = std::move(h);
        }
        return *FNombresPropios;
    }

    const TTextosPlantillas& P;
    const TOrigenImpresion& O;
    const TOpcionesImpresion& Op;
    TTrabajoMemoria FTrabajo;
    const ILecturaFormulario& F;
    const std::shared_ptr<const TIndiceNombres> FNombresForm;
    const QStringList& FNombres;
    const QHash<QString, int>& FIndice;
    const qsizetype FLargo;
    const QSet<QString>& FConjunto;
    std::array<std::optional<QSet<QString>>, kNumPlantillas> FCandidatos,
        FPlegados;  // the lower-cased names, and each with "_1" (a grid's row marker)
    // A participant's page, by its size and its person-type shading (none, pj1, pj2), with its candidates.
    std::array<std::array<std::optional<std::pair<QString, QSet<QString>>>, 3>, 2> FSombreadas;
    std::optional<QHash<QString, quint8>> FNombresPropios;
    QStringList FActividades;
    QString FIndicesDe;  // the text RellenarBloque last looked up the components of
    // and their positions in FNombres, with their kinds and the markers they fill (a memo's, a grid's row)
    struct TIndice {
        int Posicion;
        TClase Clase;
        QString Marca;
    };
    std::vector<TIndice> FIndices;
    std::unique_ptr<TXMLQORVAS> FPaginas = std::make_unique<TXMLQORVAS>();
    // The kinds of the form's and the frame's components by the name as asked: their components
    // stay the same while a page set is built, and every participant asks the same names.
    QHash<QString, TClase> FClasesForm;
    static TClase ClaseDe(const ILecturaFormulario& r, QHash<QString, TClase>& m, const QString& n) {
        const auto it = m.constFind(n);
        return it != m.cend() ? *it : *m.insert(n, r.Clase(n));
    }
    // The frame's, by a participant's field position: every annex lists the same fields in the
    // same order, so the name at that position is compared, and asked again only when another.
    // An edit's entry also says whether it is an amount field.
    struct TClaseFrame {
        QString Nombre;
        TClase Clase = TClase::Ninguna;
        bool Importe = false;
    };
    std::vector<TClaseFrame> FClasesFrame;
    // A stored name as the frame names its component, whose placeholders it fills: the annex's
    // readers take a name in any letter case. A name the frame lacks stays as stored.
    std::optional<nombres_campo::TTablaNombres<QString, nombres_campo::MismoNombre>> FNombresFrame;
    const QString& NombreFrame(const QString& n) {
        if (!FNombresFrame) {
            FNombresFrame.emplace(4096);
            for (const QString& c : O.Frame.Nombres()) FNombresFrame->Insertar(c, c);
        }
        const QString* c = FNombresFrame->Buscar(n, nombres_campo::HashMinusculas(n));
        return c ? *c : n;
    }
    const TClaseFrame& ClaseCampo(const ILecturaFormulario& fr, qsizetype i, const QString& n) {
        if (size_t(i) >= FClasesFrame.size()) FClasesFrame.resize(size_t(i) + 1);
        TClaseFrame& e = FClasesFrame[size_t(i)];
        if (e.Nombre.isNull() || e.Nombre != n) {
            const TClase clase = fr.Clase(n);
            e = {n, clase, clase == TClase::Edit && fr.Importe(n)};
        }
        return e;
    }
};

std::unique_ptr<TXMLQORVAS> TConstructor::Construir() {
    const bool borrador = Op.Borrador;
    // The project report travels with every page set but a draft's; it is read and compressed on a
    // worker while the pages are built.
    const QString ruta = F.Texto(QStringLiteral("ruta"));
    const bool conMemoria = (!borrador || !Op.Codigo.isEmpty()) && !ruta.isEmpty();
    // The field holds a bare file name of the attachment folder; anything else is not read.
    const bool memoriaValida = !ruta.contains(QLatin1Char('/')) && !ruta.contains(QLatin1Char('\\')) &&
                               ruta != QLatin1String("..") && ruta != QLatin1String(".");
    std::future<QByteArray> memoria;
    if (conMemoria && memoriaValida) memoria = ComprimirFicheroBase64EnCurso(O.CarpetaAdjuntos + QLatin1Char('/') + ruta);

    // Page 1's styles: the embedded block's typewriter class; a draft hides what prints only finally.
    QString pag1 = T(TPlantilla::Pag1);
    pag1.replace(
        QStringLiteral(".texto0{white-space:pre;}"),
        QStringLiteral(".texto0{white-space:pre;}\r\n.textomio1{white-space:pre;font-family:Courier New;font-size:10pt;}"));
    if (borrador) pag1.replace(QStringLiteral(".buttonimprimir{"), QStringLiteral(".buttonimprimir{display:none;"));

    // Shading of pages 2 to 4: the cells that do not apply to this applicant.
    QString pag24 = T(TPlantilla::Pag2_4);
    {
        QString estilo = ExtraerEstilo(pag24);
        const auto gris = [&](const QString& n) { estilo = SombrearCelda(estilo, pag24, Marca(n)); };
        const QString tipo = F.Texto(QStringLiteral("dadestipus")).trimmed();
        if (tipo == QStringLiteral("Agrupació amb personalitat jurídica pròpia (Constituïda)") ||
            tipo == QStringLiteral("Agrupació amb personalitat jurídica pròpia (en fase constitució)"))
            gris(QStringLiteral("dadesempresa"));
        else gris(QStringLiteral("dadesnatu"));
        if (F.Tag(QStringLiteral("projsubsector")) == 5) gris(QStringLiteral("projsubsector"));
        if (!(F.Marcado(QStringLiteral("prop1")) && !F.Marcado(QStringLiteral("prop2"))))
            for (int n = 1; n <= 5; ++n)
                for (const char* c : {"nomproto", "dataproto", "costproto", "previproto"})
                    gris(QLatin1String(c) + QString::number(n));
        if (!Op.SinCodigo && F.Marcado(QStringLiteral("pj1")))
            for (const char* c : {"dadesnom_2", "dadessigla_1", "dadesdirecc_2", "dadescp_1", "dadesmunici_1", "dadescomarca_1",
                                  "dadescnae_1", "dadesact1_1", "dadestel1_1"})
                gris(QLatin1String(c));
        if (!Op.SinCodigo && F.Marcado(QStringLiteral("pj2")))
            for (const char* c : {"dadgdirecc", "dadgcp", "dadgmunici", "dadgcomarca"}) gris(QLatin1String(c));
        pag24 = ReemplazarEstilo(pag24, estilo);
    }

    // The embedded submission document.
    pag1.replace(QStringLiteral("#xmlexp#"), borrador ? QString() : EscaparTexto(O.DocumentoEnvio));

    // The form pass, template by template in the order of the form's components.
    const bool sol2 = F.Marcado(QStringLiteral("sol2"));
    const bool sol4 = F.Marcado(QStringLiteral("sol4"));
    const bool sol43 = F.Marcado(QStringLiteral("sol43"));
    TTextoPlantilla t1(pag1), t24(pag24), t5(T(TPlantilla::Pag5)), t61(T(TPlantilla::Pag61)), t6(T(TPlantilla::Pag6)),
        t7(T(TPlantilla::Pag7)), t10(T(TPlantilla::Pag10)), t915(T(TPlantilla::Pag9_15)), t16(T(TPlantilla::Pag16)),
        t8(T(TPlantilla::Pag8));
    const auto ci = Qt::CaseInsensitive;
    // Pages 1 to 4 were changed above (styles, the data block): their candidates come from their text.
    const constexpr qsizetype todo = kLargoCandidatos;
    const QSet<QString> c1 = Candidatos(pag1, todo), p1 = Candidatos(pag1, todo, true);
    const QSet<QString> c24 = Candidatos(pag24, todo), p24 = Candidatos(pag24, todo, true);
    t1.AsignarCandidatos(&c1, &p1);
    t24.AsignarCandidatos(&c24, &p24);
    const std::pair<TTextoPlantilla*, TPlantilla> textos[] = {
        {&t5, TPlantilla::Pag5},   {&t61, TPlantilla::Pag61},    {&t6, TPlantilla::Pag6},   {&t7, TPlantilla::Pag7},
        {&t10, TPlantilla::Pag10}, {&t915, TPlantilla::Pag9_15}, {&t16, TPlantilla::Pag16}, {&t8, TPlantilla::Pag8}};
    for (const auto& [t, p] : textos) t->AsignarCandidatos(&CandidatosDe(p), &PlegadosDe(p));
    const QString codigo = Op.Codigo.isEmpty() ? O.CodigoCabecera : Op.Codigo;
    for (const QString& n : FNombres) {
        switch (F.Clase(n)) {
        case TClase::Edit: {
            if (Igual(n, "codTAVEK_S_1")) {
                if (borrador) {
                    for (TTextoPlantilla* t : {&t1, &t24}) t->Sustituir(n, QString(), ci);
                    for (TTextoPlantilla* t : {&t5, &t61, &t6, &t7}) t->Sustituir(n, QString());
                    if (sol4) t10.Sustituir(n, QString());
                    if (sol2) t915.Sustituir(n, QString());
                    if (sol43) t16.Sustituir(n, QString());
                    break;
                }
                t1.Sustituir(n, EscaparTexto(QStringLiteral("ZERIVA ") + codigo), ci);
            }
            QString texto = F.Texto(n);
            // The declaration's year: its hidden field has no picker shown, and the declaration's
            // day and month are checked in the programme year.
            if (texto.isEmpty() && Igual(n, "solanyof")) texto = QStringLiteral("2018");
            const QString v = EscaparTexto(texto);
            t1.Sustituir(n, v, ci);
            t24.Sustituir(n, v, ci);
            for (TTextoPlantilla* t : {&t5, &t61, &t6, &t7}) t->Sustituir(n, v);
            if (sol4) t10.Sustituir(n, v);
            if (sol2) t915.Sustituir(n, v);
            if (sol43) t16.Sustituir(n, v);
            t8.Sustituir(n, v, ci);
            break;
        }
        case TClase::Check: {
            const QString v = F.Marcado(n) ? QStringLiteral("S") : QStringLiteral("N");
            for (TTextoPlantilla* t : {&t1, &t24, &t5, &t6, &t7}) t->Sustituir(n, v);
            if (sol4) t10.Sustituir(n, v);
            if (sol2) t915.Sustituir(n, v);
            if (sol43) t16.Sustituir(n, v);
            t8.Sustituir(n, v);
            break;
        }
        case TClase::Memo: {
            const QStringList lineas = F.Lineas(n);
            for (TTextoPlantilla* t : {&t1, &t24, &t5}) Memo(*t, Marca(n), lineas);
            if (sol4) Memo(t10, Marca(n), lineas);
            break;
        }
        case TClase::Combo: {
            const QString v = EscaparTexto(F.TextoCombo(n));
            for (TTextoPlantilla* t : {&t1, &t24, &t5, &t6, &t7}) t->Sustituir(n, v);
            if (sol4) t10.Sustituir(n, v);
            if (sol2) t915.Sustituir(n, v);
            break;
        }
        case TClase::Rejilla: {
            const QString marca = QLatin1Char('#') + n + QStringLiteral("_1#");
            const auto filas = [&](const QString& html) { return FilasTablaGrid(F, n, marca, html); };
            const auto texto = [&](TPlantilla p) -> TTextoPlantilla* {
                switch (p) {
                case TPlantilla::Pag2_4: return &t24;
                case TPlantilla::Pag6: return &t6;
                case TPlantilla::Pag61: return &t61;
                case TPlantilla::Pag7: return &t7;
                case TPlantilla::Pag8: return &t8;
                case TPlantilla::Pag9_15: return sol2 ? &t915 : nullptr;
                case TPlantilla::Pag10: return sol4 ? &t10 : nullptr;
                default: return nullptr;
                }
            };
            // Each template is filled apart: only the order of a grid's block and rows in pages 2
            // to 4 matters, and the block comes first.
            for (const TRutaRejilla& r : kRutasRejillas) {
                if (!Igual(n, r.Rejilla)) continue;
                TTextoPlantilla* t = texto(r.Pagina);
                if (!t) continue;
                if (r.Bloque)
                    t->Operar(QStringLiteral("#inicio_") + n + QLatin1Char('#'),
                              [&](const QString& html) { return BloqueGrid(F, n, html); });
                else t->Operar(marca, filas);
            }
            if (std::none_of(std::begin(kFueraDePag2_4), std::end(kFueraDePag2_4), [&](const char* x) { return Igual(n, x); }))
                t24.Operar(marca, filas);
            break;
        }
        default: break;
        }
    }

    pag1 = t1.Texto();
    if (!borrador && !Op.SinCodigo) {
        QImage barras(300, 37, QImage::Format_RGB32);
        DibujarCodigoBarras(barras, constantes::CodigoAplicacion() + QLatin1Char('-') + O.CodigoCabecera);
        pag1 = InsertarImagen(pag1, QStringLiteral("codigobarras.jpg"), barras);
    }

    const QString act = QLatin1String(datos::act.Nombre);
    for (int r = 1; r < F.Filas(act); ++r) FActividades << F.Celda(act, datos::act.Columnas.Actividad, r);

    Agregar(pag1);
    Agregar(t24.Texto());
    Agregar(t6.Texto());
    Agregar(t61.Texto());
    Agregar(t7.Texto());
    Agregar(t8.Texto());
    if (!F.Celda(QLatin1String(datos::per.Nombre), datos::per.Columnas.Prueba, 1).isEmpty())
        Agregar(PaginaPersonal(FilasDeGrid(F, QStringLiteral("per")), FilasDeGrid(F, QStringLiteral("dpc")),
                               FilasDeGrid(F, QStringLiteral("rolActivitat")), true));
    Agregar(t5.Texto());
    if (sol2) Agregar(t915.Texto());
    if (sol4) Agregar(t10.Texto());
    if (sol43) Agregar(t16.Texto());
    Participantes();
    FTrabajo.Volcar(O.Trabajo);

    // The project report, read when the build began.
    if (conMemoria) {
        if (!memoriaValida)
            throw std::runtime_error(QStringLiteral("El nom de la memòria adjunta no és vàlid: %1").arg(ruta).toStdString());
        FPaginas->agregarAnexo(ruta, memoria.get(), TAnexo::kFormatoZlibB64);
    }
    return std::move(FPaginas);
}

// One block per staff member, each filled from the work controls the member's figures were written to.
QString TConstructor::PaginaPersonal(const QList<QStringList>& personal, const QList<QStringList>& dedicacion,
                                     const QList<QStringList>& roles, bool gestion) {
    const QString plantilla = T(TPlantilla::Personal);
    const QString bloque = ExtraerBloque(QStringLiteral("personal"), plantilla);
    const QString duracion = F.Texto(QStringLiteral("projdurada"));
    QList<QStringList> dedicacionGestion, rolesGestion;
    if (gestion) {
        dedicacionGestion = FilasDeGrid(F, QStringLiteral("dpcp"));
        rolesGestion = FilasDeGrid(F, QStringLiteral("rolActivitatGes"));
    }
    // The dedication and role rows grouped by member once for the whole staff table.
    const TDedicaciones deRecerca(FActividades, dedicacion, roles);
    const TDedicaciones deGestion(FActividades, dedicacionGestion, rolesGestion);
    IEspacioTrabajo& w = FTrabajo;
    QString a;
    // While the blocks filled so far hold no placeholder of the form, only the new block can change.
    bool limpio = true;
    for (const QStringList& s : personal) {
        // An all-blank row is the one an empty staff table keeps, not a staff member.
        if (s.join(QString()).trimmed().isEmpty()) continue;
        for (const QString& g : {QStringLiteral("gridImp"), QStringLiteral("gridImp2"), QStringLiteral("gridImp3")})
            w.VaciarGrid(g);
        using R = TColumnasDatos;
        const TDescripcionTabla& p = datos::per;
        w.AnyadirFila(QStringLiteral("gridImp"), {p.Celda(s, &R::Persona), p.Celda(s, &R::Cargo), p.Celda(s, &R::Contratacion),
                                                  p.Celda(s, &R::HorasAnuales), QString()});
        w.AsignarTexto(QStringLiteral("curriculum"), p.Celda(s, &R::Curriculum));
        const TDedicacion recerca = deRecerca.De(s, duracion);
        for (const QStringList& f : recerca.Filas) w.AnyadirFila(QStringLiteral("gridImp2"), f);
        w.AsignarTexto(QStringLiteral("tot1"), recerca.Horas);
        w.AsignarTexto(QStringLiteral("tot2"), recerca.Porcentaje);
        if (gestion) {
            const TDedicacion g = deGestion.De(s, duracion);
            for (const QStringList& f : g.Filas) w.AnyadirFila(QStringLiteral("gridImp3"), f);
            w.AsignarTexto(QStringLiteral("tot3"), g.Horas);
            w.AsignarTexto(QStringLiteral("tot4"), g.Porcentaje);
        } else {
            w.AsignarTexto(QStringLiteral("tot3"), QStringLiteral("0"));
            w.AsignarTexto(QStringLiteral("tot4"), QStringLiteral("0"));
        }
        if (limpio) {
            const QString nuevo = RellenarBloque(bloque);
            limpio = !ConPlaceholders(nuevo);
            a += nuevo;
        } else {
            a = RellenarBloque(a + bloque);
        }
    }
    // A page of staff without any member says so rather than standing there with its heading alone.
    if (a.isEmpty()) a = QStringLiteral("<p>No hi ha personal.</p>\r\n");
    return ReemplazarBloque(a, QStringLiteral("personal"), plantilla);
}

// The form's edits, memos and grids into the accumulated blocks. Only the components whose
// placeholder the text holds change it; the others are passed over, unless a value to put in
// holds a "#" (it may hold a placeholder a later component fills).
QString TConstructor::RellenarBloque(const QString& a) {
    // The components whose placeholder or row marker the text holds, in component order, with
    // their kinds. A personnel page fills the same unfilled block once per staff member: its
    // components are looked up once.
    if (FIndicesDe.isNull() || FIndicesDe != a) {
        QList<int> indices;
        for (const QString& c : Candidatos(a, FLargo, true)) {
            if (const auto it = FIndice.constFind(c); it != FIndice.cend()) indices << *it;
            if (c.endsWith(QLatin1String("_1")))
                if (const auto it = FIndice.constFind(c.chopped(2)); it != FIndice.cend()) indices << *it;
        }
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        FIndicesDe = a;
        FIndices.clear();
        for (int i : indices) {
            const QString& n = FNombres[i];
            const TClase clase = ClaseDe(F, FClasesForm, n);
            FIndices.push_back({i, clase, clase == TClase::Rejilla ? QLatin1Char('#') + n + QStringLiteral("_1#") : Marca(n)});
        }
    }
    // Each component's value is read once: the check for a "#" and the filling share it.
    struct TValor {
        const QString* Nombre;
        TClase Clase;
        const QString* Marca;  // null when not read
        QString Texto;
        QStringList Lineas;
        TFilasTexto Filas;
        bool Leido;
    };
    const auto conAlmohadilla = [](const QStringList& l) {
        for (const QString& x : l)
            if (x.contains(QLatin1Char('#'))) return true;
        return false;
    };
    std::vector<TValor> valores;
    valores.reserve(size_t(FIndices.size()));
    bool almohadilla = false;
    for (const TIndice& c : FIndices) {
        if (almohadilla) break;
        const QString& n = FNombres[c.Posicion];
        TValor& v = valores.emplace_back(TValor{&n, c.Clase, &c.Marca, {}, {}, {}, true});
        switch (c.Clase) {
        case TClase::Edit:
            v.Texto = F.Texto(n);
            almohadilla = v.Texto.contains(QLatin1Char('#'));
            break;
        case TClase::Memo:
            v.Lineas = F.Lineas(n);
            almohadilla = conAlmohadilla(v.Lineas);
            break;
        case TClase::Rejilla: {
            // A work grid's rows at once; the form's own grids cell by cell.
            std::optional<TFilasTexto> filas = FTrabajo.FilasRejilla(n);
            v.Filas = filas ? std::move(*filas) : FilasDeGrid(F, n);
            for (const QStringList& f : v.Filas) almohadilla = almohadilla || conAlmohadilla(f);
            break;
        }
        default: break;
        }
    }
    if (almohadilla) {
        // A value may bring in a placeholder of any component: every one is passed, in order, and
        // read where it is put in.
        valores.clear();
        for (const QString& n : FNombres) valores.push_back({&n, ClaseDe(F, FClasesForm, n), nullptr, {}, {}, {}, false});
    }
    TTextoPlantilla t(a);
    for (const TValor& v : valores) {
        const QString& n = *v.Nombre;
        switch (v.Clase) {
        case TClase::Edit: t.Sustituir(n, EscaparTexto(v.Leido ? v.Texto : F.Texto(n)), Qt::CaseInsensitive); break;
        case TClase::Memo: Memo(t, v.Leido ? *v.Marca : Marca(n), v.Leido ? v.Lineas : F.Lineas(n)); break;
        case TClase::Rejilla: {
            const QString marca = v.Leido ? *v.Marca : QLatin1Char('#') + n + QStringLiteral("_1#");
            if (v.Leido)
                // The marker's position as the text holds it when the table is filled: found once.
                t.OperarEn(marca, [&](const QString& html, qsizetype posicion) {
                    return FilasTablaDesde(v.Filas, n, posicion, html);
                });
            else t.Operar(marca, [&](const QString& html) { return FilasTablaGrid(F, n, marca, html); });
            break;
        }
        default: break;
        }
    }
    return t.Texto();
}

void TConstructor::Participantes() {
    int posicion = 0;
    TXMLAnexosType(O.Datos.firstChildElement(QStringLiteral("anexos"))).Recorrer([&](const TXMLAnexoType& anexo) {
        ++posicion;  // a form component's annex counts in the numbering too
        const QDomElement e = anexo.Elemento();
        if (!e.firstChildElement(QStringLiteral("id")).text().contains(QLatin1String("pag"))) Participante(e, posicion);
        return true;
    });
}

void TConstructor::Participante(const QDomElement& anexo, int posicion) {
    const QDomElement datos = anexo.firstChildElement(QStringLiteral("datos_anexo"));
    const QList<QDomElement> tablas = Tablas(datos);
    QList<std::pair<QString, QString>> campos;
    TCamposParticipante(datos).Recorrer([&](const QString& nombre, const QDomElement& c) {
        campos.append({NombreFrame(nombre), TCamposParticipante::Valor(c)});
    });

    // Each stored table's rows are read once: the page choice, the page and the personnel page share them.
    std::vector<std::optional<QList<QStringList>>> leidas(size_t(tablas.size()));
    const auto todas = [&](qsizetype i) -> const QList<QStringList>& {
        std::optional<QList<QStringList>>& f = leidas[size_t(i)];
        if (!f) f = TodasLasFilas(tablas[i]);
        return *f;
    };
    // Every row, or the data rows (FilasDeTablaXML) of a table; none for a table the annex lacks.
    const auto filas = [&](qsizetype i, bool datos) {
        if (i < 0) return QList<QStringList>();
        QList<QStringList> f = todas(i);
        if (!datos) return f;
        for (QStringList& celdas : f)
            if (!celdas.isEmpty()) celdas.removeLast();  // the row id
        if (!f.isEmpty()) f.removeLast();                // the row after the grid's last row
        return f;
    };
    const auto indice = [&](const char* id) -> qsizetype {
        for (qsizetype i = 0; i < tablas.size(); ++i)
            if (Igual(IdTabla(tablas[i]), id)) return i;
        return -1;
    };

    // Six or more shareholders take the page with the longer shareholder table.
    const qsizetype capital = indice("GridCapital_par");
    const bool ampliada = capital >= 0 && todas(capital).size() >= 7;
    // The page shaded after the first of the two person-type answers that is "S": each of the few
    // shadings is made once per build, with the candidates of its text.
    int persona = 0;
    if (!Op.SinCodigo) {
        for (const auto& [n, v] : campos) {
            if (v != QLatin1String("S")) continue;
            if (Igual(n, datos::Nombre(CampoP::fitxemppj1))) {
                persona = 1;
                break;
            }
            if (Igual(n, datos::Nombre(CampoP::fitxemppj2))) {
                persona = 2;
                break;
            }
        }
    }
    std::optional<std::pair<QString, QSet<QString>>>& sombreada = FSombreadas[ampliada ? 1 : 0][size_t(persona)];
    if (!sombreada) {
        QString pagina = ampliada ? T(TPlantilla::Pag12_14_2) : T(TPlantilla::Pag12_14);
        QString estilo = ExtraerEstilo(pagina);
        const auto gris = [&](CampoP c) { estilo = SombrearCelda(estilo, pagina, Marca(QLatin1String(datos::Nombre(c)))); };
        gris(CampoP::fitxempporccapital);
        // The first box leaves the centre's fields empty, the second the project's place.
        if (persona == 1)
            for (const CampoP c : {CampoP::fitxempdadesnom_2, CampoP::fitxempdadessigla_1, CampoP::fitxempdadesdirecc_2,
                                   CampoP::fitxempdadescp_1, CampoP::fitxempdadesmunici_1, CampoP::fitxempdadescomarca_1,
                                   CampoP::fitxempdadescnae_1, CampoP::fitxempdadesact1_1, CampoP::fitxempdadestel1_1})
                gris(c);
        if (persona == 2)
            for (const CampoP c : {CampoP::dadgdirecc_par, CampoP::dadgcp_par, CampoP::dadgmunici_par, CampoP::dadgcomarca_par})
                gris(c);
        pagina = ReemplazarEstilo(pagina, estilo);
        QSet<QString> candidatos = Candidatos(pagina, kLargoCandidatos);
        sombreada.emplace(std::move(pagina), std::move(candidatos));
    }

    TTextoPlantilla tp(sombreada->first), t15(T(TPlantilla::Pag15)), t5e(T(TPlantilla::Pag5emp)), t915(T(TPlantilla::Pag9_15)),
        t17(T(TPlantilla::Pag17));
    tp.AsignarCandidatos(&sombreada->second);
    t15.AsignarCandidatos(&CandidatosDe(TPlantilla::Pag15));
    t5e.AsignarCandidatos(&CandidatosDe(TPlantilla::Pag5emp));
    t915.AsignarCandidatos(&CandidatosDe(TPlantilla::Pag9_15));
    t17.AsignarCandidatos(&CandidatosDe(TPlantilla::Pag17));
    tp.Sustituir(QLatin1String(datos::Nombre(CampoP::fitxempnum)), QString::number(posicion));
    bool otrasAyudas = false, acoso = false, cuestionario = false;
    const QHash<QString, quint8>& nombres = NombresPropios();
    const ILecturaFormulario& fr = O.Frame;
    qsizetype campo = 0;
    for (const auto& [n, guardado] : campos) {
        const TClaseFrame& leida = ClaseCampo(fr, campo++, n);
        const TClase clase = leida.Clase;
        // An amount field prints as the fields write it, from the value the amount rule reads.
        const QString v = leida.Importe ? TextoImporte(guardado) : guardado;
        const QString e = EscaparTexto(v);
        // Sustituir on one of the three, its look-up in the template's candidates made once for all three.
        const quint8 en = nombres.value(n, 0);
        // The name gets a reference of its own: clang 14, which builds the fuzzing harnesses, refuses a
        // lambda that captures a structured binding.
        const auto sustituir = [&, &nombre = n](TTextoPlantilla& t, int plantilla) {
            if (t.ConCandidatos() && nombre.size() <= kLargoCandidatos && !(en & (1 << plantilla))) return;
            t.Sustituir(nombre, e);
        };
        if (n.size() == kLargoSoltip &&
            Igual(n, datos::Nombre(CampoP::fitxempsoltip))) {  // compared only when the length is the same
            QString texto;
            if (!v.isEmpty()) {
                bool ok = false;
                const int i = v.toInt(&ok);
                if (!ok) throw std::runtime_error(QStringLiteral("'%1' no és un valor enter vàlid").arg(v).toStdString());
                const QStringList items = fr.ElementosCombo(QLatin1String(datos::Nombre(CampoP::fitxempsoltip)));
                if (i >= 0 && i < items.size()) texto = items.at(i);
            }
            tp.Sustituir(QLatin1String(datos::Nombre(CampoP::fitxempsoltip)), texto);
        } else if (clase == TClase::Check) {
            tp.Sustituir(n, e);
            sustituir(t15, 0);
            sustituir(t5e, 2);
            if (v == QLatin1String("S")) {
                if (Igual(n, datos::Nombre(CampoP::fsol4))) acoso = true;
                if (Igual(n, datos::Nombre(CampoP::fsol2))) otrasAyudas = true;
                if (Igual(n, datos::Nombre(CampoP::fsol41))) cuestionario = true;
            }
        } else if (clase == TClase::Memo) {
            tp.Sustituir(n, e);
            QStringList piezas;
            SepararTexto(v, QStringLiteral("\n"), piezas);
            Memo(t5e, Marca(n), piezas);
        } else {
            tp.Sustituir(n, e);
        }
        sustituir(t15, 0);
        sustituir(t17, 1);
        sustituir(t5e, 2);
        // The participant's other aid fills the placeholders named after the applicant's table.
        if (n.startsWith(QLatin1String("mem2_7"), Qt::CaseInsensitive)) t915.Sustituir(QStringLiteral("mem2_5") + n.mid(6), e);
    }
    {
        std::vector<TTablaPagina> rellenar;
        std::vector<qsizetype> cual;  // each one's stored table
        for (qsizetype i = 0; i < tablas.size(); ++i) {
            const QString id = IdTabla(tablas[i]);
            if (Igual(id, "mem2_9") || Igual(id, "mem2_7")) continue;
            rellenar.push_back({id, QLatin1Char('#') + id + QStringLiteral("_1#")});
            cual.push_back(i);
        }
        tp.OperarTablas(rellenar, [&](qsizetype j) { return filas(cual[size_t(j)], true); });
    }
    Agregar(tp.Texto());
    for (qsizetype i = 0; i < tablas.size(); ++i) {
        if (!Igual(IdTabla(tablas[i]), "perp")) continue;
        Agregar(PaginaPersonal(filas(i, true), filas(indice("dpc2"), false), filas(indice("rolActivitatp"), false), false));
    }
    Agregar(t5e.Texto());
    if (otrasAyudas) {
        const qsizetype m = indice("mem2_7");
        const QString marca = QStringLiteral("#mem2_5_1#");
        if (m >= 0)
            t915.Operar(marca,
                        [&](const QString& html) { return FilasTabla(filas(m, true), QStringLiteral("mem2_5"), marca, html); });
        Agregar(t915.Texto());
    }
    if (acoso) Agregar(t15.Texto());
    if (cuestionario) Agregar(t17.Texto());
}

}  // namespace

QString StemPlantilla(TPlantilla p) { return QString::fromLatin1(kStems[int(p)]); }

namespace {

// A template as last deciphered: its enciphered bytes, and the plain bytes and text they give. The
// plain copies are written on every build, but a file that has not changed since is neither
// deciphered nor converted again.
struct TPlantillaDescifrada {
    QString Clave;  // the passphrase it was deciphered with
    QByteArray Cifrada;
    QByteArray Plana;
    QString Texto;
};

}  // namespace

TTextosPlantillas CargarPlantillas(const QString& carpeta) {
    static QMutex guarda;
    static std::array<TPlantillaDescifrada, kNumPlantillas> descifradas;
    const QMutexLocker bloqueo(&guarda);
    // Every copy is written before any is read, so a missing template leaves the earlier copies behind.
    const QString clave = plat::passphrase();
    std::optional<TCrypto> c;
    // Scratch files the printout deletes; a build that is not printed leaves them for the next.
    plat::TOpcionesEscritura copia = plat::OpcionesSinSincronizar();
    copia.ConservarIgual = true;
    for (int i = 0; i < kNumPlantillas; ++i) {
        const QString base = carpeta + QLatin1String(kStems[i]);
        QByteArray cifrada = LeerFichero(base + QStringLiteral(".bd"));
        TPlantillaDescifrada& d = descifradas[size_t(i)];
        if (d.Cifrada.isNull() || d.Cifrada != cifrada || d.Clave != clave) {
            if (!c) c.emplace(clave);
            d = {};
            d.Plana = c->DesencriptarStream(cifrada);
            d.Texto = plat::fromCp1252(d.Plana);
            d.Cifrada = std::move(cifrada);
            d.Clave = clave;
        }
        EscribirFicheroAtomico(base + QStringLiteral(".xml"), d.Plana, copia);
    }
    TTextosPlantillas textos;
    for (int i = 0; i < kNumPlantillas; ++i) textos[i] = descifradas[size_t(i)].Texto;
    return textos;
}

void BorrarCopiasPlantillas(const QString& carpeta) {
    for (const char* stem : kStems) QFile::remove(carpeta + QLatin1String(stem) + QStringLiteral(".xml"));
}

QString PrimeraPlantillaAusente(const QString& carpeta) {
    // pag16 and pag17 are not tested: a build without them fails instead.
    for (TPlantilla p : {TPlantilla::Pag1, TPlantilla::Pag2_4, TPlantilla::Pag5, TPlantilla::Pag5emp, TPlantilla::Pag6,
                         TPlantilla::Pag61, TPlantilla::Pag7, TPlantilla::Pag8, TPlantilla::Personal, TPlantilla::Pag12_14,
                         TPlantilla::Pag12_14_2, TPlantilla::Pag10, TPlantilla::Pag15, TPlantilla::Pag9_15}) {
        const QString fichero = StemPlantilla(p) + QStringLiteral(".bd");
        if (!QFile::exists(carpeta + fichero)) return fichero;
    }
    return {};
}

QString MensajePlantillaAusente(const QString& fichero) {
    return QStringLiteral("Formulari No Generat\rS'ha produït el següent error: la plantilla '") + fichero +
           QStringLiteral("' no existeix.");
}

TDedicacion CalcularDedicacion(const QStringList& persona, const QStringList& actividades, const QList<QStringList>& dedicacion,
                               const QList<QStringList>& roles, const QString& duracion) {
    return TDedicaciones(actividades, dedicacion, roles).De(persona, duracion);
}

TDedicaciones::TDedicaciones(const QStringList& actividades, const QList<QStringList>& dedicacion,
                             const QList<QStringList>& roles)
    : FActividades(actividades), FDedicacion(dedicacion), FRoles(roles) {
    using R = TColumnasDatos;
    // The applicant's and the participant's tables share their layouts.
    const TDescripcionTabla &d = datos::dpc, &x = datos::rolActivitat;
    for (qsizetype i = 0; i < FActividades.size(); ++i) FPosiciones[FActividades[i]].append(i);
    for (qsizetype i = 0; i < FDedicacion.size(); ++i) FPorPersona[d.Celda(FDedicacion[i], &R::Persona)].Dedicacion.append(i);
    for (qsizetype i = 0; i < FRoles.size(); ++i) FPorPersona[x.Celda(FRoles[i], &R::Persona)].Roles.append(i);
}

TDedicacion TDedicaciones::De(const QStringList& persona, const QString& duracion) const {
    using R = TColumnasDatos;
    const TDescripcionTabla &p = datos::per, &d = datos::dpc, &x = datos::rolActivitat;
    TDedicacion r;
    const QString nombre = p.Celda(persona, &R::Persona);
    const QString anuales = p.Celda(persona, &R::HorasAnuales);
    static const TFilasPersona kNinguna;
    const auto suyas = FPorPersona.constFind(nombre);
    const TFilasPersona& propias = suyas == FPorPersona.cend() ? kNinguna : *suyas;
    // The member's hours per listed activity, each added up in table order, and where those
    // activities stand in the list: the rows come out in the list's order, an activity listed
    // twice twice. Activities the member has no rows in give no row.
    QHash<QString, double> horasDe;
    QList<qsizetype> posiciones;
    for (qsizetype i : propias.Dedicacion) {
        const QStringList& f = FDedicacion[i];
        const QString act = d.Celda(f, &R::Actividad);
        const auto donde = FPosiciones.constFind(act);
        if (donde == FPosiciones.cend()) continue;
        auto h = horasDe.find(act);
        if (h == horasDe.end()) {
            h = horasDe.insert(act, 0);
            posiciones << *donde;
        }
        *h += ImporteOCero(d.Celda(f, &R::Horas));
    }
    std::sort(posiciones.begin(), posiciones.end());
    // The role of each activity: its last row.
    QHash<QString, QString> rolDe;
    for (qsizetype i : propias.Roles) rolDe.insert(x.Celda(FRoles[i], &R::Actividad), x.Celda(FRoles[i], &R::Rol));
    const std::optional<double> durada = ValorImporte(duracion);
    double totalHoras = 0, totalPorcentaje = 0;
    // A figure last written out, and its text: a member in one activity totals that row's figures.
    struct TEscrito {
        double Valor = 0;
        QString Texto;
        QString De(double v) const { return !Texto.isNull() && v == Valor ? Texto : NumeroATexto(v); }
    } horasEscritas, porcentajeEscrito;
    for (qsizetype posicion : posiciones) {
        const QString& act = FActividades[posicion];
        const double horas = horasDe.value(act);
        // Hours that print as "0" leave the activity out (no hours at all print so).
        if (horas == 0) continue;
        const QString textoHoras = NumeroATexto(horas);
        if (textoHoras == QLatin1String("0")) continue;
        horasEscritas = {horas, textoHoras};
        const QString rol = rolDe.value(act);
        QString porcentaje;
        // No duration (a project date missing or not read, which the whole-application check
        // lists) leaves the percentages empty, as no yearly hours do: the draft is still printed.
        if (!anuales.isEmpty() && durada && *durada >= 0) {
            const double y = ImporteOCero(anuales);
            if (y != 0) {
                const double base = *durada * y;
                if (base == 0)
                    throw std::runtime_error(
                        "No es pot calcular el percentatge de dedicació del personal: la durada del projecte és buida o zero.");
                // Hundredths, halves to the even hundredth (the default rounding mode).
                const double centesimas = std::nearbyint(horas / base * 100 * 100) / 100;
                porcentaje = NumeroATexto(centesimas);
                porcentajeEscrito = {centesimas, porcentaje};
            }
        }
        r.Filas << QStringList{act, rol, textoHoras, porcentaje};
        totalHoras += horas;
        totalPorcentaje += TextoANumero(porcentaje);
    }
    r.Horas = horasEscritas.De(totalHoras);
    r.Porcentaje = porcentajeEscrito.De(totalPorcentaje);
    return r;
}

std::unique_ptr<TXMLQORVAS> GenerarPaginas(const TTextosPlantillas& plantillas, const TOrigenImpresion& origen,
                                           const TOpcionesImpresion& opciones) {
    return TConstructor(plantillas, origen, opciones).Construir();
}
