# The two commands a newcomer needs: `make run` plays, `make test` checks. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench fuzz deps release clean

deps:
	@./scripts/install-deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: release
	@./scripts/run-game.sh $(ARGS)

test: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	@ctest --preset test -j $(JOBS)

bench: release
	@./scripts/run-bench.sh

# Every fuzz target for FUZZ_SECONDS (default 60) each, built with clang and libFuzzer.
FUZZ_SECONDS ?= 60
fuzz:
	@./scripts/install-deps.sh --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/run-fuzz.sh

clean:
	rm -rf build
