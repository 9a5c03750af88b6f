# Newcomers: `make run` starts the program, `make test` runs every test. Both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
# A compiler cache, where the machine has one, makes rebuilds of several work trees cheap.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The build's own makes say nothing of the folders they enter.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build run test test-asan bench fuzz fuzz-ci clean agencia ejemplo format

# Qt wants a private runtime folder (mode 0700) and complains on every start where the session names
# none (a server, a container): there the build's own is used.
ifeq ($(strip $(XDG_RUNTIME_DIR)),)
export XDG_RUNTIME_DIR := $(abspath $(BUILD))/runtime
endif

deps:
	@bash scripts/install-deps
	@[ -d "$$XDG_RUNTIME_DIR" ] || install -d -m 0700 "$$XDG_RUNTIME_DIR"

# Under CI (CI=true) a compiler warning fails the build.
WERROR ?= $(if $(CI),ON,OFF)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERIVA_WERROR=$(WERROR) $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/ZERIVA2018

test: build
	@cmake --build $(BUILD) -j $(JOBS) --target pruebas
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

# The agency's stand-in on 127.0.0.1, with the program folder's conf.bd pointed at it (see the README).
AGENCIA_PUERTO ?= 8080
agencia: build
	@cmake --build $(BUILD) -j $(JOBS) --target agencia_doble
	@$(BUILD)/tools/agencia_doble --puerto $(AGENCIA_PUERTO) --programa $(BUILD)/bin

# A complete application, "Exemple" (EJEMPLO_NOM=... for another name), written into the program
# folder's applications folder: it passes the check, so the send road can be tried with it at once.
EJEMPLO_NOM ?= Exemple
# It says only what it wrote, or, when it could not, why: of the build, only the steps that did work
# show (compiling, linking), not the targets found up to date.
EJEMPLO_BUILD_QUIETO = ^\[ *[0-9]+%\] (Built target|Automatic (MOC|RCC))|^Consolidate
ejemplo: configure
	@bash -c 'set -o pipefail; cmake --build $(BUILD) -j $(JOBS) --target all ejemplo_solicitud 2>&1 \
	  | { grep -v -E "$(EJEMPLO_BUILD_QUIETO)" || true; }'
	@sortida=$$(ZERIVA_EJEMPLO_DESTI=$(BUILD)/bin ZERIVA_EJEMPLO_NOM="$(EJEMPLO_NOM)" QT_QPA_PLATFORM=offscreen \
	  $(BUILD)/tools/ejemplo_solicitud --gtest_brief=1 2>/dev/null) \
	  && echo "$$sortida" | grep '^ejemplo:' \
	  || { echo "$$sortida" | grep '^ejemplo:' >&2 || echo "$$sortida" | grep -v '^\[' >&2; exit 1; }

# The whole suite once more under clang's AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of its own; any report fails the test that caused it. Clang's, because its
# undefined-behaviour checks see faults g++'s do not (arithmetic on a null pointer). The message
# library's test loads it into an uninstrumented python, hence no check that the sanitizer's runtime
# comes first.
ASAN_BUILD ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# A report's stack needs only the line tables: half the objects' size, a quicker build and link.
SANITIZE_DEBUG := -O1 -gline-tables-only
test-asan: deps
	@bash scripts/install-fuzz-deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize \
	  -DCMAKE_CXX_FLAGS_SANITIZE="$(SANITIZE_DEBUG)" \
	  -DCMAKE_C_FLAGS_SANITIZE="$(SANITIZE_DEBUG)" -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_C_FLAGS="$(SANITIZE)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE)" \
	  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DZERIVA_WERROR=$(WERROR) $(LAUNCHER) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target pruebas
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:verify_asan_link_order=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen \
	  ctest -j $(JOBS) --output-on-failure --timeout 600

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target zeriva_bench
	@xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD)/bench/zeriva_bench

# Fuzzing on demand: every reader's harness for FUZZ_SECONDS each, from seeds the program writes,
# leak detection on; every target runs whatever the others find, and a summary lists each one's
# findings, which land in $(FUZZ_BUILD)/hallazgos/<target>/. CI runs `make fuzz-ci`: the same build
# and a few seconds of each harness, so that none of them stops building or running unnoticed.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fichero_datos listado seleccion configuracion b64 enlace pdf respuesta
fuzz: deps
	@bash scripts/install-fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERIVA_FUZZ=ON \
	  -DZERIVA_WERROR=$(WERROR) $(LAUNCHER) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@bash scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

FUZZ_CI_SECONDS ?= 5
fuzz-ci:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_CI_SECONDS)

# Lays out the C++ files changed against main (the branch's commits, staged, unstaged and new
# files) as .clang-format says; FORMAT_ALL=1 lays out every tracked one. CI checks them all.
format:
	@bash scripts/check-format $(if $(FORMAT_ALL),--fix-all,--fix)

# Removes the build but keeps what a user made under `make run` in the program folder $(BUILD)/bin:
# the applications (Sol·licituds) and the configuration (conf.bd).
clean:
	@if [ -d "$(BUILD)" ]; then \
	  find "$(BUILD)" -mindepth 1 -maxdepth 1 ! -name bin -exec rm -rf {} + ; \
	  if [ -d "$(BUILD)/bin" ]; then \
	    find "$(BUILD)/bin" -mindepth 1 -maxdepth 1 ! -name 'Sol·licituds' ! -name conf.bd -exec rm -rf {} + ; \
	    echo "clean: kept $(BUILD)/bin/Sol·licituds and $(BUILD)/bin/conf.bd (your applications and configuration)"; \
	  fi; \
	fi
