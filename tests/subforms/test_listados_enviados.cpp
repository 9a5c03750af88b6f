// The lists the build ships in build/bin/Llistats, deciphered by a reference written here from the
// OpenSSL primitives (not the program's cipher), so that a fault shared by the cipher and the
// build tool cannot hide.
#include "subforms/UListados.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

QByteArray ClaveReferencia() {
    const QByteArray entorno = qgetenv("ZERIVA_PASSPHRASE");
    const QString frase = entorno.isEmpty() ? QString::fromUtf8(ZERIVA_DEFAULT_PASSPHRASE) : QString::fromUtf8(entorno);
    QStringEncoder enc("windows-1252");
    return enc.encode(frase);
}

QByteArray BloqueAes(const QByteArray& clave, const QByteArray& bloque, bool cifrar) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(clave.constData()), nullptr,
                      cifrar ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray salida(16, '\0');
    int n = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(salida.data()), &n,
                     reinterpret_cast<const unsigned char*>(bloque.constData()), 16);
    EVP_CIPHER_CTX_free(ctx);
    return salida;
}

// Salt (8), vector (16), AES-256-CBC under SHA-256(salt + passphrase); a final partial block is
// XORed with the encryption of the previous ciphertext block (or of the vector).
QByteArray DescifrarReferencia(const QByteArray& contenedor) {
    const QByteArray sal = contenedor.left(8);
    QByteArray anterior = contenedor.mid(8, 16);
    const QByteArray cifrado = contenedor.mid(24);
    QByteArray material = sal + ClaveReferencia();
    QByteArray clave(32, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(material.constData()), static_cast<size_t>(material.size()),
           reinterpret_cast<unsigned char*>(clave.data()));
    QByteArray plano;
    qsizetype i = 0;
    for (; i + 16 <= cifrado.size(); i += 16) {
        const QByteArray bloque = cifrado.mid(i, 16);
        QByteArray p = BloqueAes(clave, bloque, false);
        for (int k = 0; k < 16; ++k) p[k] = static_cast<char>(p[k] ^ anterior[k]);
        plano += p;
        anterior = bloque;
    }
    if (i < cifrado.size()) {
        const QByteArray mascara = BloqueAes(clave, anterior, true);
        for (qsizetype k = i; k < cifrado.size(); ++k) plano += static_cast<char>(cifrado[k] ^ mascara[k - i]);
    }
    return plano;
}

}  // namespace

TEST(ListadosEnviados, EveryShippedListDeciphersToWindows1252TabText) {
    const QString fuentes = QStringLiteral(ZERIVA_SOURCE_DIR "/data/Llistats/");
    const QString enviados = QStringLiteral(ZERIVA_BIN_DIR "/Llistats/");
    struct Lista {
        const char* nombre;
        int campos;
        bool lineaFinal;  // read by a picker up to the line before the last: the file ends in a non-entry line
    };
    const Lista listas[] = {
        {"IAE98", 2, false}, {"cnae", 2, false}, {"CodisSIC", 2, true},     {"mesos", 2, true},
        {"anys", 2, true},   {"cp", 3, true},    {"Tiporecerca", 2, false}, {"Tiporecerca_materia", 2, false}};
    int comprobadas = 0;
    for (const Lista& l : listas) {
        const QString nombre = QString::fromLatin1(l.nombre);
        SCOPED_TRACE(l.nombre);
        QFile fuente(fuentes + nombre + ".txt");
        if (!fuente.exists()) {
            // Each helper's branch ships its own lists; the IAE epigraphs always come with this code.
            EXPECT_NE(nombre, "IAE98");
            continue;
        }
        ASSERT_TRUE(fuente.open(QIODevice::ReadOnly));
        const QString textoFuente = QString::fromUtf8(fuente.readAll());
        QFile enviado(enviados + nombre + ".bd");
        ASSERT_TRUE(enviado.open(QIODevice::ReadOnly)) << enviado.fileName().toStdString();
        const QByteArray contenedor = enviado.readAll();
        ASSERT_GT(contenedor.size(), 24);
        const QByteArray plano = DescifrarReferencia(contenedor);
        ASSERT_EQ(plano.size(), contenedor.size() - 24);

        // Windows-1252: none of its five unassigned bytes, and the source's text exactly.
        for (char b : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) EXPECT_FALSE(plano.contains(b));
        QStringDecoder dec("windows-1252");
        const QString texto = dec.decode(plano);
        QString esperado = textoFuente;
        esperado.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        EXPECT_EQ(texto, esperado);

        // CR LF lines only.
        EXPECT_EQ(plano.count("\r\n"), plano.count('\n'));
        EXPECT_EQ(plano.count("\r\n"), plano.count('\r'));

        // A heading line, then TAB-separated entries as the reader sees them.
        const QStringList lineas = LineasDeTexto(plano);
        ASSERT_GE(lineas.size(), 2);
        EXPECT_EQ(lineas[0].count('\t'), l.campos - 1) << lineas[0].toStdString();
        const QStringList entradas =
            LineasDeListado(plano, l.lineaFinal ? FinListado::HastaPenultima : FinListado::HastaUltima);
        EXPECT_FALSE(entradas.isEmpty());
        for (const QString& e : entradas) {
            EXPECT_EQ(e.count('\t'), l.campos - 1) << e.toStdString();
            EXPECT_FALSE(e.section('\t', 0, 0).trimmed().isEmpty()) << e.toStdString();
        }
        if (nombre == QLatin1String("IAE98")) {
            // The three section headings, in order, and every epigraph written after its section's digit.
            QString seccion;
            QStringList cabeceras;
            for (const QString& e : entradas) {
                const QString codigo = e.section('\t', 0, 0);
                if (codigo.size() == 1) {
                    seccion = codigo;
                    cabeceras << codigo;
                } else {
                    EXPECT_TRUE(!seccion.isEmpty() && codigo.startsWith(seccion)) << e.toStdString();
                }
            }
            EXPECT_EQ(cabeceras, (QStringList{"1", "2", "3"}));
        }
        if (l.lineaFinal) {
            EXPECT_EQ(lineas.last().count(QLatin1Char('\t')), 0) << "the last line is the one the picker drops";
        }
        ++comprobadas;
    }
    EXPECT_GE(comprobadas, 1);
}
