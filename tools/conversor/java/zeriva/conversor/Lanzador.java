package zeriva.conversor;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// The converter tools' Java entry points only start the converter helper that lies beside their
// jar, with the tool's mode and their own arguments, pass its output through and wait for it.
public final class Lanzador {
    private Lanzador() {}

    public static void ejecutar(String modo, String[] args) {
        int codigo = 1;
        try {
            File jar = new File(Lanzador.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            File ayudante = new File(jar.getParentFile(), "zeriva_conversor");
            List<String> orden = new ArrayList<>();
            orden.add(ayudante.getPath());
            orden.add(modo);
            orden.addAll(Arrays.asList(args));
            Process p = new ProcessBuilder(orden).inheritIO().start();
            codigo = p.waitFor();
        } catch (Exception e) {
            System.err.println(modo + ": " + e);
        }
        System.exit(codigo);
    }
}
