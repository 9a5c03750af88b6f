# Newcomers: `make run` starts the program, `make test` runs every test. Both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/ZERIVA2018

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target zeriva_bench
	@$(BUILD)/bench/zeriva_bench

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
