# The two commands a newcomer needs: `make run` plays, `make test` checks. Both install what is missing first.
# `make package` builds the Debian package (build/release/torello_<version>_<arch>.deb).
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench balance fuzz deps release package clean web run-web test-web

deps:
	@./scripts/install-deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: release
	@./scripts/run-game.sh $(ARGS)

# Only what the package installs: the game, its icon tool and the files made at build time.
package: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target torello torello_desktop_files
	@cd build/release && rm -f torello_*.deb && cpack -G DEB >/dev/null
	@ls build/release/torello_*.deb

# The tests include the installed package's (tests/package), so the package is built first; the
# web build's checks follow the desktop suite (scripts/test-web.sh).
test: package web
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	@ctest --preset test -j $(JOBS)
	@JOBS=$(JOBS) ./scripts/test-web.sh

bench: release
	@./scripts/run-bench.sh

# The level balance report: a table here, build/balance/balance.png, and the targets checked.
balance: release
	@./scripts/run-balance.sh

# Every fuzz target for FUZZ_SECONDS (default 60) each, built with clang and libFuzzer.
FUZZ_SECONDS ?= 60
fuzz:
	@./scripts/install-deps.sh --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/run-fuzz.sh

# The browser's game in build/web (index.html, torello.js, torello.wasm, torello.data, fonts/):
# Debian's emscripten, and the libraries built once from Debian's sources into a folder keyed by
# their versions (build/web-deps, or $$TORELLO_WEB_DEPS_DIR to keep it outside the clone).
web:
	@./scripts/install-deps.sh --web
	@deps="$$(JOBS=$(JOBS) ./scripts/build-web-deps.sh)" && \
	  NODE_PATH=/usr/share/nodejs cmake --preset web -DTORELLO_WEB_DEPS="$$deps" >/dev/null && \
	  NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS) --target torello
	@echo "web: build/web ($$(du -sh build/web | cut -f1))"

# Serves build/web on 127.0.0.1 (WEB_PORT, default 8080) and prints the address.
WEB_PORT ?= 8080
run-web: web
	@./web/serve.py build/web --port $(WEB_PORT)

# The web build's checks: the engine's and the stage's tests under node, and the smoke test in
# headless Chromium (web/smoke). `make test` runs them too.
test-web: web
	@./scripts/test-web.sh

clean:
	rm -rf build
