# The two commands a newcomer needs: `make run` plays, `make test` checks. Both install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench balance deps release clean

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

# The level balance report: a table here, build/balance/balance.png, and the targets checked.
balance: release
	@./scripts/run-balance.sh

clean:
	rm -rf build
