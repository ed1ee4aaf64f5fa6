# Every target installs what is missing, configures and builds first, so each works on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build build-run test run demo bench clean

all: build

deps:
	@scripts/deps

configure: deps
	@cmake -S . -B $(BUILD) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Only what the program needs to run: itself, its help file (made at configure time) and the
# simulator.
build-run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tarvo tarvo-unit

run: build-run
	$(BUILD)/tarvo

demo: build
	scripts/demo

bench: build
	@for b in $(BUILD)/bench/*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b"; fi; done

clean:
	rm -rf $(BUILD)
