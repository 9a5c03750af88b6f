/*
 * Finds its way through an already parsed document, catalogues its fields, images and signature
 * placeholders, and then writes or merges it. Construction walks from the trailer to the catalog,
 * form and page tree, keeping plain pointers into objects the table owns, so the table has to
 * outlive those pointers and the catalogues built on them. Merging works on a fresh deep copy of
 * the other document: its table is fused into this one first, then its pages are rehung, and last
 * its fields, form, images and empty signatures change hands. Structural errors are thrown as
 * EPDF, not returned.
 */
#include "pdf/UPDF.h"

#include <unordered_set>

namespace {

// Page attributes a page takes from its ancestors when it does not carry them itself.
constexpr const char* kHeredables[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
// The page tree is followed at most this deep, so a Parent chain that loops still ends.
constexpr int kProfundidadArbol = 256;

// Gives each kid of `kids` the inheritable attributes it lacks from its own ancestors, so that
// the kid looks the same once its parent is another tree's root.
void fijarHeredados(const TVector& kids, const TTablaRefCru& tabla) {
    // Has to run while the kids' Parent entries still lead to their old ancestors; once Parent is
    // replaced, the values to inherit are out of reach. Items that do not resolve to a dictionary
    // are skipped.
    for (const PObjeto& k : kids.elementos()) {
        auto* hijo = como<TDiccionario>(resolver(k.get()));
        if (!hijo) continue;
        for (const char* clave : kHeredables) {
            if (hijo->existe(clave)) continue;
            // Seeding the set with the kid itself stops a chain that leads back to it, and a
            // repeated ancestor ends the walk as well. The attribute then simply stays absent.
            std::unordered_set<const TDiccionario*> vistos{hijo};
            const TDiccionario* ancestro = como<TDiccionario>(hijo->obtenerResuelto("Parent"));
            for (int n = 0; ancestro && n < kProfundidadArbol && vistos.insert(ancestro).second; ++n) {
                // The nearest ancestor wins: if the parent has no Rotate and the grandparent has
                // 90, the kid gets 90. The value is copied because each dictionary owns its values
                // and siblings may need the same one.
                if (const TObjetoPDF* v = ancestro->obtener(clave)) {
                    hijo->poner(clave, v->copiar(tabla));
                    break;
                }
                ancestro = como<TDiccionario>(ancestro->obtenerResuelto("Parent"));
            }
        }
    }
}

}  // namespace

// Catalogue entries describe objects and are not part of the written file, so both overrides that
// the base class demands end in an exception.
void TInfoImagenPDF::escribir(QByteArray&) { throw EPDF(QStringLiteral("Error: imprimiendo un infoImagenPDF.")); }
PObjeto TInfoImagenPDF::copiar(const TTablaRefCru&) const {
    throw EPDF(QStringLiteral("Error: copiar de TInfoImagenPDF prohibido."));
}

void TImagenesPDF::agregar(std::unique_ptr<TInfoImagenPDF> info) {
    // The name comes from the count before insertion, so the first image is im0 and, with three
    // held, the next is im3. A name the entry already had is overwritten. The index stores the
    // plain pointer, which stays valid when ownership moves into the vector below.
    info->nombre = "im" + QByteArray::number(cantidad());
    const TDiccionario& d = info->flujo()->diccionario();
    // A Width or Height that is absent or is not a direct number leaves the size at -1; a
    // reference is not followed here.
    if (const auto* w = como<TNumero>(d.obtener("Width")))
        info->ancho = int32_t(pdf::parteEnteraAcotada(w->valor(), INT32_MIN, INT32_MAX));
    if (const auto* h = como<TNumero>(d.obtener("Height")))
        info->alto = int32_t(pdf::parteEnteraAcotada(h->valor(), INT32_MIN, INT32_MAX));
    FIndice.agregar(info->nombre, info.get());
    FImagenes.push_back(std::move(info));
}

// Merged images are renumbered after the ones already here: with two held, the other's im0 becomes
// im2. The other index is emptied too, since its pointers now lead to entries this catalogue owns.
void TImagenesPDF::fusionar(TImagenesPDF& otras) {
    for (auto& i : otras.FImagenes) agregar(std::move(i));
    otras.FImagenes.clear();
    otras.FIndice.vaciar();
}

TInfoFirma::TInfoFirma(TDiccionario* diccionario, TReferencia* entrada)
    : TObjetoPDF(kClase), FDiccionario(diccionario), FEntrada(entrada) {
    if (const TObjetoPDF* n = diccionario->obtener("Nombre")) {
        const auto* c = como<TCadena>(n);
        if (!c) throw EPDF(QStringLiteral("Error en nombre de firma."));
        FNombre = decodificarCadenaPDF(c->cadena());
    }
    // Catches both a missing Nombre and one that decodes to nothing; the name is the key under
    // which the catalogue indexes the placeholder.
    if (FNombre.isEmpty()) throw EPDF(QStringLiteral("Error en nombre de la firma. El nombre es vacio."));
}

QByteArray TInfoFirma::contenido() const {
    const TObjetoPDF* o = FDiccionario->obtener("Contenido");
    if (!o) return {};
    const auto* c = como<TCadena>(o);
    if (!c) throw EPDF(QStringLiteral("Error en contenido de firma."));
    return decodificarCadenaPDF(c->cadena());
}

void TInfoFirma::escribir(QByteArray&) { throw EPDF(QStringLiteral("Imprimir de TInfoFirma prohibido.")); }
PObjeto TInfoFirma::copiar(const TTablaRefCru&) const { throw EPDF(QStringLiteral("Copiar de TInfoFirma prohibido.")); }

// Names are unique within the catalogue. On a duplicate the exception leaves it unchanged, and the
// rejected entry is freed with the parameter.
void TFirmasPDF::agregar(std::unique_ptr<TInfoFirma> info) {
    if (buscar(info->nombre())) throw EPDF(QStringLiteral("El nombre de firma ya existe."));
    FIndice.agregar(info->nombre(), info.get());
    FFirmas.push_back(std::move(info));
}

void TFirmasPDF::fusionarVacias(TFirmasPDF& otras) {
    // The list is taken out first, so the other catalogue ends up empty even if an insertion
    // throws halfway. Entries with content are freed with this local vector; their dictionaries
    // belong to the table and are not touched.
    std::vector<std::unique_ptr<TInfoFirma>> todas = std::move(otras.FFirmas);
    otras.FFirmas.clear();
    otras.FIndice.vaciar();
    for (auto& f : todas) {
        if (!f->contenido().isEmpty()) continue;
        try {
            agregar(std::move(f));
        } catch (const std::exception&) {
            pdf::relanzarConPrefijo(QStringLiteral("Error adjuntando firmas vacias: "));
        }
    }
}

TPDF::TPDF(std::unique_ptr<TTablaRefCru> tabla, std::unique_ptr<TTrailer> trailer)
    : TObjetoPDF(kClase), FTabla(std::move(tabla)), FTrailer(std::move(trailer)), FCampos(std::make_unique<TCamposPDF>()),
      FImagenes(std::make_unique<TImagenesPDF>()), FFirmas(std::make_unique<TFirmasPDF>()) {
    const TDiccionario& t = FTrailer->diccionario();
    // An encrypted file's strings and streams are enciphered under its ID: rewritten without the
    // ID, or mixed into another document, they could no longer be read.
    if (t.existe("Encrypt")) throw EPDF(QStringLiteral("El documento PDF está cifrado: no se puede modificar ni adjuntar."));
    // Root must be a reference to a dictionary. A throw from here on destroys the table and
    // trailer too, as they have already been moved into members.
    const auto* root = como<TRef>(t.obtener("Root"));
    if (!root) throw EPDF(QStringLiteral("No se encuentra el objeto \"Root\"."));
    FRaiz = como<TDiccionario>(root->objeto());
    if (!FRaiz) throw EPDF(QStringLiteral("El objeto \"Root\" no es un diccionario."));
    if (const auto* af = como<TRef>(FRaiz->obtener("AcroForm"))) {
        FAcroForm = como<TDiccionario>(af->objeto());
        // Asks viewers to build the fields' appearances themselves. The change is made in the
        // loaded form dictionary, so it also reaches the written file.
        if (FAcroForm) FAcroForm->poner("NeedAppearances", std::make_unique<TBooleano>(true));
    }
    const auto* pags = como<TRef>(FRaiz->obtener("Pages"));
    FPaginas = pags ? como<TDiccionario>(pags->objeto()) : nullptr;
    if (!FPaginas) throw EPDF(QStringLiteral("Error: No hay paginas en el documento."));
    // Comes after the form lookup because it reads FAcroForm. No form, or no Fields array, means
    // an empty field catalogue rather than an error.
    leerCampos();
    FTabla->recogerImagenes(*FImagenes);
    FTabla->recogerFirmas(*FFirmas);
}

TPDF::~TPDF() {
    // The catalogues point into the table's objects: release them first.
    FCampos.reset();
    FImagenes.reset();
    FFirmas.reset();
}

void TPDF::leerCampos() {
    if (!FAcroForm) return;
    const auto* fields = como<TVector>(FAcroForm->obtener("Fields"));
    if (!fields) return;
    for (const PObjeto& item : fields->elementos()) {
        const auto* ref = como<TRef>(item.get());
        if (!ref) throw EPDF(QStringLiteral("El campo no es una referencia."));
        auto* dic = como<TDiccionario>(ref->objeto());
        if (!dic)
            throw EPDF(QStringLiteral("Error en referencia: %1 %2No es una referencia a diccionario de campo.")
                           .arg(ref->entrada()->numero())
                           .arg(ref->entrada()->generacion()));
        // The field entry is given the dictionary by plain pointer; the table keeps ownership.
        // Kids are attached before the field enters the catalogue.
        auto campo = std::make_unique<TInfoCampoPDF>(dic);
        if (const auto* kids = como<TVector>(dic->obtener("Kids"))) {
            for (const PObjeto& k : kids->elementos()) {
                const auto* kr = como<TRef>(k.get());
                if (!kr) throw EPDF(QStringLiteral("El hijo del campo no es una referencia."));
                auto* kd = como<TDiccionario>(kr->objeto());
                if (!kd) throw EPDF(QStringLiteral("El hijo del campo no es una referencia a diccionario."));
                campo->agregarHijo(kd);
            }
        }
        FCampos->agregar(std::move(campo));
    }
}

std::vector<TDiccionario*> TPDF::listaPaginas() const {
    std::vector<TDiccionario*> r;
    std::unordered_set<const TDiccionario*> vistos;
    // Depth-first over Kids; a node met twice (a tree that loops) is not walked again.
    std::vector<std::pair<TDiccionario*, int>> pila{{FPaginas, 0}};
    vistos.insert(FPaginas);
    while (!pila.empty()) {
        auto& [nodo, i] = pila.back();
        const auto* kids = como<TVector>(nodo->obtenerResuelto("Kids"));
        if (!kids || i >= kids->elementos().cantidad() || pila.size() > size_t(kProfundidadArbol)) {
            pila.pop_back();
            continue;
        }
        // The index must advance before the push below: nodo and i are references into the stack,
        // and growing it may leave them dangling.
        auto* hijo = como<TDiccionario>(resolver(kids->elementos().elemento(i++)));
        if (!hijo || !vistos.insert(hijo).second) continue;
        // Having a Kids key is what makes a node a branch. One whose Kids is not an array is
        // popped without yielding a page.
        if (hijo->existe("Kids")) pila.emplace_back(hijo, 0);
        else r.push_back(hijo);
    }
    return r;
}

void TPDF::escribir(QByteArray& salida) {
    // A little over what was read: the written form of each object is about as long as the read one.
    if (const int64_t previsto = salida.size() + FBytesLeidos + FBytesLeidos / 16 + 4096;
        FBytesLeidos > 0 && previsto <= INT32_MAX && previsto > salida.capacity())
        salida.reserve(qsizetype(previsto));
    salida.append(cabecera);
    // A comment line of bytes above 127, the PDF convention for telling transfer tools that the
    // file is binary.
    salida.append("\n%\xE2\xE3\xCF\xD3\n");
    FTabla->escribirObjetos(salida);
    if (salida.size() > INT32_MAX) throw EPDF(QStringLiteral("El PDF generado supera el tamaño máximo de 2 GB."));
    // The trailer written is a copy made for this file: the document keeps its own as it was read,
    // so that writing it again gives the same bytes.
    TTrailer escrito(FTrailer->diccionario().copiarDiccionario(*FTabla), int32_t(salida.size()));
    TDiccionario& t = escrito.diccionario();
    t.poner("Size", std::make_unique<TNumero>(FTabla->cantidad()));
    // Offsets and identifiers of the file as read; in the file written they would lead a reader astray.
    t.eliminar("Prev");
    t.eliminar("ID");
    t.eliminar("XRefStm");
    FTabla->escribir(salida);
    escrito.escribir(salida);
}

std::unique_ptr<TPDF> TPDF::copiarDocumento() const {
    auto tabla = FTabla->copiarTabla();
    // The trailer is copied against the new table so that its references resolve there and not in
    // this document. The constructor then rebuilds the structure and catalogues from the copies;
    // the header and byte count are not its arguments and are carried over by hand.
    auto trailer = FTrailer->copiarTrailer(*tabla);
    auto copia = std::make_unique<TPDF>(std::move(tabla), std::move(trailer));
    copia->cabecera = cabecera;
    copia->FBytesLeidos = FBytesLeidos;
    return copia;
}

// The given table is ignored, as a document copy brings its own.
PObjeto TPDF::copiar(const TTablaRefCru&) const { return copiarDocumento(); }

// Does nothing when this document has a form already or the copy has none. Otherwise the catalog
// entry moves across, and the copy's pointer is cleared so that anexar does not go on to merge the
// form with itself.
void TPDF::tomarAcroForm(TPDF& copia) {
    if (FAcroForm || !copia.FAcroForm) return;
    FAcroForm = copia.FAcroForm;
    FRaiz->poner("AcroForm", copia.FRaiz->extraer("AcroForm"));
    copia.FAcroForm = nullptr;
}

void TPDF::anexar(const TPDF& otro, int veces, bool alPrincipio) {
    for (int i = 1; i <= veces; ++i) {
        std::unique_ptr<TPDF> copia = otro.copiarDocumento();
        // Goes first because everything moved below refers to the copy's objects, which must
        // belong to this table before the copy is destroyed at the end of the turn.
        FTabla->fusionar(*copia->FTabla);
        auto* kidsCopia = como<TVector>(copia->FPaginas->obtener("Kids"));
        if (!kidsCopia) throw EPDF(QStringLiteral("Error adjuntando PDF: no existe Kids."));
        auto* kids = como<TVector>(FPaginas->obtener("Kids"));
        if (!kids) throw EPDF(QStringLiteral("Error adjuntando PDF: no existe Kids en pdf anfitrión."));
        // The host needs at least one kid, given as a reference, to show which Parent the new
        // pages should get. When prepending repeatedly, the first kid comes from the previous
        // turn, but its Parent was already set to this same root.
        const auto* primero = como<TRef>(kids->elementos().elemento(0));
        if (!primero) throw EPDF(QStringLiteral("No hay referencia padre de páginas."));
        // The first kid's parent is this tree's root; a kid without one falls back on the catalog's
        // own page-tree reference.
        const TObjetoPDF* padre = nullptr;
        if (const auto* d = como<TDiccionario>(primero->objeto())) padre = como<TRef>(d->obtener("Parent"));
        if (!padre) padre = como<TRef>(FRaiz->obtener("Pages"));
        fijarHeredados(*kidsCopia, *FTabla);
        kidsCopia->ponerEnDiccionarios("Parent", *padre, *FTabla);
        if (alPrincipio) kids->anteponerElementos(*kidsCopia);
        else kids->anexarElementos(*kidsCopia);
        const auto* countCopia = como<TNumero>(copia->FPaginas->obtener("Count"));
        if (!countCopia) throw EPDF(QStringLiteral("Error adjuntando PDF: no existe Count."));
        const auto* count = como<TNumero>(FPaginas->obtener("Count"));
        if (!count) throw EPDF(QStringLiteral("Error adjuntando PDF: no existe Count en pdf anfitrión."));
        // Count is the number of pages below the root, so 3 here and 2 in the copy give 5.
        const int64_t total = pdf::parteEnteraAcotada(count->valor(), INT32_MIN, INT32_MAX) +
                              pdf::parteEnteraAcotada(countCopia->valor(), INT32_MIN, INT32_MAX);
        FPaginas->poner("Count", std::make_unique<TNumero>(double(total)));
        // The turn number makes a suffix, _1, _2 and so on, that tells the fields of successive
        // copies apart.
        FCampos->fusionar(*copia->FCampos, "_" + QByteArray::number(i));
        tomarAcroForm(*copia);
        // A form still present in the copy means this document had its own, so FAcroForm is not
        // null here. The field references are moved, not copied.
        if (copia->FAcroForm) {
            auto* mios = como<TVector>(FAcroForm->obtener("Fields"));
            auto* suyos = como<TVector>(copia->FAcroForm->obtener("Fields"));
            if (mios && suyos) mios->anexarElementos(*suyos);
        }
        FBytesLeidos += copia->FBytesLeidos;
        FImagenes->fusionar(*copia->FImagenes);
        FFirmas->fusionarVacias(*copia->FFirmas);
    }
}
