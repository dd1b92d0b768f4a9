# The two commands a newcomer needs: `make run` plays, `make test` checks. Both install what is missing first.
# `make package` builds the Debian package (build/release/torello_<version>_<arch>.deb).
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench balance fuzz deps release package clean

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

# The tests include the installed package's (tests/package), so the package is built first.
test: package
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	@ctest --preset test -j $(JOBS)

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

clean:
	rm -rf build
