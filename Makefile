# Newcomers: `make run` starts the program, `make test` runs every test. Both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
# A compiler cache, where the machine has one, makes rebuilds of several work trees cheap.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: deps configure build run test bench fuzz clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/ZERIVA2018

test: build
	@cmake --build $(BUILD) -j $(JOBS) --target pruebas
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target zeriva_bench
	@$(BUILD)/bench/zeriva_bench

# Fuzzing on demand (never in CI): every reader's harness for FUZZ_SECONDS each, from seeds the
# program writes; findings land in $(FUZZ_BUILD)/hallazgos/<target>/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fichero_datos listado seleccion configuracion b64 enlace pdf
fuzz: deps
	@bash scripts/install-fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERIVA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/fuzz/fuzz_semillas $(FUZZ_BUILD)/semillas
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/hallazgos/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/fuzz/fuzz_$$t \
	    -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/hallazgos/$$t/ \
	    $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/semillas/$$t > $(FUZZ_BUILD)/hallazgos/$$t.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/hallazgos/$$t.log; exit 1; }; \
	  tail -n 8 $(FUZZ_BUILD)/hallazgos/$$t.log; \
	done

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
