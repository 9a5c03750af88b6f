// A stand-in for the Java launcher in the printout's tests: it plays the converter, the merge step or
// the header and footer step by the main class it is given, records every call (working folder and
// each argument) into the folder named by FAKE_JAVA_OUT, and does or leaves undone what the
// environment asks:
//   FAKE_JAVA_RESPUESTA  converter's answer "state|code|description" (default "0||"); "ninguna"
//                        leaves the command document without answer, "rota" makes it unreadable
//   FAKE_JAVA_PAGINAS    "0": the converter writes no page PDFs
//   FAKE_JAVA_UNION      "0": the merge writes no merged PDF
//   FAKE_JAVA_SALIDA     "0": the last step writes no output, "vacia": an empty one
//   FAKE_JAVA_INFORME    the last step writes this text as its error report beside the output
//   FAKE_JAVA_ESPERA     each step first waits (at most 20 s) for this file to appear, records in
//                        espera.txt whether it did, and removes it
//   FAKE_JAVA_FALLA      "<class>:<how>": the step whose main class contains <class> writes
//                        FAKE_JAVA_ERRORES (lines separated by "|") to its error output, then
//                        "colgar" hangs (for at most 60 s) before doing anything, "senyal" kills
//                        itself before doing anything, a number does its work and exits with it
// The merge joins every page PDF it finds in the folder it is given, as a tool that trusts the
// folder would; it records the folder's listing so that tests see what it found.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string entorno(const char* nombre, const char* defecto = "") {
    const char* v = std::getenv(nombre);
    return v ? v : defecto;
}

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void escribir(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// A valid PDF of n empty A4 pages.
std::string pdf(int n) {
    std::vector<std::string> objetos;
    objetos.push_back("<</Type/Catalog/Pages 2 0 R>>");
    std::string hijos;
    for (int i = 0; i < n; ++i) hijos += std::to_string(3 + i) + " 0 R ";
    objetos.push_back("<</Type/Pages/Kids[" + hijos + "]/Count " + std::to_string(n) + ">>");
    for (int i = 0; i < n; ++i) objetos.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>");
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> posiciones;
    for (size_t i = 0; i < objetos.size(); ++i) {
        posiciones.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t p : posiciones) {
        char linea[32];
        std::snprintf(linea, sizeof linea, "%010zu 00000 n \n", p);
        out += linea;
    }
    out += "trailer\n<</Size " + std::to_string(objetos.size() + 1) + "/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

std::vector<std::string> separar(const std::string& s, char c) {
    std::vector<std::string> partes;
    std::string actual;
    for (char x : s) {
        if (x == c) {
            partes.push_back(actual);
            actual.clear();
        } else {
            actual += x;
        }
    }
    partes.push_back(actual);
    return partes;
}

void conversor(const fs::path& salida, const fs::path& comunicacion) {
    std::string doc = leer(comunicacion);
    escribir(salida / "comunicacion.xml", doc);
    if (entorno("FAKE_JAVA_PAGINAS", "1") != "0") {
        for (size_t p = doc.find("<inFile>"); p != std::string::npos; p = doc.find("<inFile>", p + 1)) {
            const size_t a = p + 8, b = doc.find("</inFile>", a);
            fs::path pagina = doc.substr(a, b - a);
            escribir(pagina.replace_extension(".pdf"), pdf(1));
        }
    }
    const std::string respuesta = entorno("FAKE_JAVA_RESPUESTA", "0||");
    if (respuesta == "ninguna") return;
    if (respuesta == "rota") {
        escribir(comunicacion, "<comApp><response>");
        return;
    }
    std::vector<std::string> r = separar(respuesta, '|');
    r.resize(3);
    const std::string respuestaXML = "<response><state>" + r[0] + "</state><error><code>" + r[1] + "</code><description>" +
                                     r[2] + "</description></error></response></comApp>";
    doc.replace(doc.rfind("</comApp>"), 9, respuestaXML);
    escribir(comunicacion, doc);
}

void union_(const fs::path& salida, const fs::path& carpeta, const fs::path& unido) {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta)) nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    std::string listado;
    int paginas = 0;
    for (const std::string& n : nombres) {
        listado += n + "\n";
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".pdf") == 0 && n.find("tempTotal") == std::string::npos) ++paginas;
    }
    escribir(salida / "union.txt", listado);
    if (entorno("FAKE_JAVA_UNION", "1") != "0") escribir(unido, pdf(std::max(paginas, 1)));
}

void cabeceras(const fs::path& salida, const std::vector<std::string>& args, size_t i) {
    // args[i] is the main class; then the draft template, three empty, three copies, three numbers,
    // the merged PDF, the output and the fonts folder.
    for (const char* copia : {"ini_t.xtf", "par_t.xtf", "imp_t.xtf"}) {
        std::error_code ec;
        fs::copy_file(copia, salida / copia, fs::copy_options::overwrite_existing, ec);
    }
    if (args.size() < i + 14) return;
    const fs::path unido = args[i + 11], final_ = args[i + 12];
    const std::string informe = entorno("FAKE_JAVA_INFORME");
    if (!informe.empty()) {
        escribir(final_.string() + ".txt", informe);
        return;
    }
    const std::string modo = entorno("FAKE_JAVA_SALIDA", "1");
    if (modo == "0") return;
    if (!fs::is_directory(final_.parent_path())) return;  // the real tool cannot write there either
    escribir(final_, modo == "vacia" ? std::string() : leer(unido));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = entorno("FAKE_JAVA_OUT");
    if (out.empty()) return 2;
    const fs::path salida(out);
    std::vector<std::string> args(argv + 1, argv + argc);
    {
        std::ofstream registro(salida / "llamadas.txt", std::ios::app);
        registro << "#llamada\ncwd=" << fs::current_path().string() << "\n";
        for (const std::string& a : args) registro << "arg=" << a << "\n";
    }
    const std::string espera = entorno("FAKE_JAVA_ESPERA");
    if (!espera.empty()) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(espera) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ofstream(salida / "espera.txt", std::ios::app) << (fs::exists(espera) ? "vista\n" : "no vista\n");
        std::error_code ec;
        fs::remove(espera, ec);
    }
    // The main class follows the class path.
    const auto cp = std::find(args.begin(), args.end(), "-cp");
    if (cp == args.end() || cp + 2 >= args.end()) return 1;
    const size_t i = size_t(cp - args.begin()) + 2;
    const std::string clase = args[i];
    int codigo = 0;
    const std::vector<std::string> falla = separar(entorno("FAKE_JAVA_FALLA"), ':');
    if (falla.size() == 2 && !falla[0].empty() && clase.find(falla[0]) != std::string::npos) {
        for (const std::string& l : separar(entorno("FAKE_JAVA_ERRORES"), '|')) std::fprintf(stderr, "%s\n", l.c_str());
        std::fflush(stderr);
        if (falla[1] == "colgar") {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            return 0;
        }
        if (falla[1] == "senyal") std::raise(SIGKILL);
        codigo = std::atoi(falla[1].c_str());
    }
    if (clase == "Brelmo" && i + 1 < args.size()) conversor(salida, args[i + 1]);
    else if (clase.find("Molvetra") != std::string::npos && i + 2 < args.size()) union_(salida, args[i + 1], args[i + 2]);
    else if (clase.find("Quendrasil") != std::string::npos) cabeceras(salida, args, i);
    return codigo;
}
