# Every target installs what is missing, configures and builds first, so each works on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps configure build build-run test run demo bench install uninstall deb clean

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

# Programs to PREFIX/bin, help file to PREFIX/share/tarvo, manual pages and the bash
# completion; DESTDIR stages the tree elsewhere. The list of files goes to
# $(BUILD)/install_manifest.txt, which uninstall reads.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# The Debian package tarvo_VERSION_ARCH.deb in $(BUILD), installed under /usr.
deb: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
